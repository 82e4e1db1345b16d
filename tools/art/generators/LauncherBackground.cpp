/// Draws the launcher's background, 711 x 401: the main menu's dusk castle scene brought down to the
/// launcher's size, with a dark gold-edged pane behind the column of white buttons on the right, shade behind
/// the red warning text on the left, and the title lettering in the sky.
#include "tools/art/paint/Effects.h"
#include "tools/art/paint/ImageIO.h"
#include "tools/art/scenery/DuskCastle.h"
#include "tools/art/scenery/Emblems.h"
#include "tools/art/scenery/Generator.h"
#include "tools/art/scenery/Ornament.h"

using namespace paint;

namespace
{
    // Where the launcher window puts its widgets.
    const float kButtonsX = 490.0f, kButtonsY = 60.0f, kButtonsW = 181.0f, kButtonsH = 271.0f;
    const float kWarningX = 10.0f, kWarningY = 200.0f, kWarningW = 341.0f, kWarningH = 91.0f;

    bool paintLauncherBackground(const std::string& path)
    {
        const int w = 711;
        const int h = 401;
        Canvas canvas = scenery::paintDuskCastle().resized(w, h);

        // Shade behind the warning text: red must stay readable on it.
        Mask warning(w, h);
        warning.fill(Path::roundRect(kWarningX - 6.0f, kWarningY - 4.0f, kWarningW + 12.0f, kWarningH + 8.0f, 12.0f));
        canvas.paint(warning.blurred(14.0f), hex(0x06040a), 0.6f);

        // The pane behind the buttons: dark glass with a thin gold edge and a soft shadow.
        const float margin = 12.0f;
        const float px = kButtonsX - margin, py = kButtonsY - margin;
        const float pw = kButtonsW + 2 * margin, ph = kButtonsH + 2 * margin;
        Mask pane(w, h);
        pane.fill(Path::roundRect(px, py, pw, ph, 8.0f));
        canvas.paint(pane.shifted(3.0f, 5.0f).blurred(8.0f), hex(0x000000), 0.55f);
        canvas.paint(pane, [&](float, float y) { return mix(hex(0x1a1c2e), hex(0x07070e), (y - py) / ph).withAlpha(0.72f); });
        Mask edge = pane;
        edge.combine(pane.shrunk(1.4f), Combine::Subtract);
        scenery::GoldStyle gold;
        gold.top = py;
        gold.bottom = py + ph;
        gold.bevel = 0.8f;
        gold.outline = 0.6f;
        gold.shadowOpacity = 0.0f;
        gold.shine = 0.4f;
        scenery::paintGold(canvas, edge, gold);
        // Faint rules between the six buttons, matching the layout's spacing.
        Mask rules(w, h);
        const float step = (kButtonsH + 6.0f) / 6.0f;
        for (int i = 1; i < 6; ++i)
        {
            const float y = kButtonsY + i * step - 3.0f;
            rules.fill(Path::rect(kButtonsX + 14.0f, y, kButtonsW - 28.0f, 1.0f));
        }
        canvas.paint(rules, [&](float x, float) {
            const float t = std::fabs(x - (kButtonsX + kButtonsW * 0.5f)) / (kButtonsW * 0.5f - 14.0f);
            return hex(0xc9a050).withAlpha(0.35f * (1.0f - t * t));
        });

        const Canvas title = scenery::paintTitle(620, 155).resized(310, 78);
        canvas.composite(title, 172, 4);
        return savePng(canvas, path);
    }
}

int main(int argc, char** argv)
{
    return scenery::runGenerator(argc, argv, {{"launcher-background", paintLauncherBackground}});
}
