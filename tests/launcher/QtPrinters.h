#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <ostream>

// Readable failure messages for the Qt values the launcher tests compare (gtest finds these by argument type).
inline void PrintTo(const QString& value, std::ostream* out) { *out << '"' << value.toStdString() << '"'; }
inline void PrintTo(const QSize& value, std::ostream* out) { *out << value.width() << 'x' << value.height(); }
inline void PrintTo(const QPoint& value, std::ostream* out) { *out << '(' << value.x() << ',' << value.y() << ')'; }
inline void PrintTo(const QRect& value, std::ostream* out)
{
    *out << value.x() << ',' << value.y() << ' ' << value.width() << 'x' << value.height();
}
inline void PrintTo(const QColor& value, std::ostream* out) { *out << value.name(QColor::HexArgb).toStdString(); }
