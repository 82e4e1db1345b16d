// Checks of the picture painter's maths: coverage of anti-aliased shapes, winding, filters, blending and
// the bytes written out. Every picture of the game goes through these, so a fault here shows everywhere.
#include "tools/art/paint/Canvas.h"
#include "tools/art/paint/ImageIO.h"
#include "tools/art/paint/Noise.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

using namespace paint;

namespace
{
    // The float value of pi used for the expected areas of circles, rings and the grown disc.
    const float kPi = 3.14159265f;

    // One shape to rasterise with its exact area in square pixels. The allowed error is area times
    // tolerance.
    struct AreaCase
    {
        const char* name;
        Path shape;
        double area;
        double tolerance;  ///< relative
    };

    // Builds an annulus: the outer circle, plus the inner circle's points in reverse order added
    // as a second contour.
    Path ring(Vec2 c, float outer, float inner)
    {
        Path p = Path::circle(c, outer);
        Path hole = Path::circle(c, inner);
        // A hole winds the other way.
        Path::Contour reversed(hole.contours()[0].rbegin(), hole.contours()[0].rend());
        p.addContour(reversed);
        return p;
    }

    // Expected areas, worked: the triangle by the shoelace formula is (84.9·81.8 − 35.3·23.6)/2 ≈
    // 3055.9. The two 40-pixel squares overlap in 20×20, giving 3200 − 400. The 30×30 square and
    // its mirror about x = 50 span x from 30 to 70, so 40×30. The rect from −20 to 20 keeps only
    // its 20×20 on the canvas.
    std::vector<AreaCase> areaCases()
    {
        // The square runs from 20 to 60 on both axes.
        const Path square = Path::rect(20.0f, 20.0f, 40.0f, 40.0f);
        return {
            // Five samples down each pixel: a horizontal edge may be off by a tenth of a pixel.
            {"fractionalRect", Path::rect(10.25f, 20.5f, 30.5f, 12.75f), 30.5 * 12.75, 0.005},
            {"triangle", Path::polygon({Vec2(5.3f, 7.1f), Vec2(90.2f, 30.7f), Vec2(40.6f, 88.9f)}),
             0.5 * std::fabs((90.2 - 5.3) * (88.9 - 7.1) - (40.6 - 5.3) * (30.7 - 7.1)), 0.002},
            {"circle", Path::circle(Vec2(50.0f, 50.0f), 30.0f), kPi * 30.0 * 30.0, 0.003},
            {"overlappingSquaresUnite", Path(square).add(Path::rect(40.0f, 40.0f, 40.0f, 40.0f)), 2 * 1600.0 - 400.0, 0.001},
            {"mirrorUnitesWithOriginal", Path(Path::rect(30.0f, 30.0f, 30.0f, 30.0f)).add(Path::rect(30.0f, 30.0f, 30.0f, 30.0f).mirroredX(50.0f)),
             40.0 * 30.0, 0.001},
            {"reversedInnerContourIsHole", ring(Vec2(50.0f, 50.0f), 40.0f, 20.0f), kPi * (1600.0 - 400.0), 0.004},
            {"offCanvasPartIsClipped", Path::rect(-20.0f, -20.0f, 40.0f, 40.0f), 400.0, 0.001},
        };
    }

    // With PrintTo, gtest prints the case's name instead of its raw bytes when a case fails.
    void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

    class ShapeAreaTest : public testing::TestWithParam<AreaCase>
    {
    };
}

TEST_P(ShapeAreaTest, fillShouldCoverExactlyTheShapesAreaWhenRasterised)
{
    // The coverage summed over all pixels must equal the area in square pixels. Each pixel must
    // stay within 0 to 1, so overlapping contours must not push a pixel above full coverage.
    const AreaCase& c = GetParam();
    Mask mask(100, 100);
    mask.fill(c.shape);
    EXPECT_NEAR(mask.sum(), c.area, c.area * c.tolerance) << c.name;
    for (float v : mask.data())
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << c.name;
}

// Each case's name becomes the suffix of its test name, so names must be unique and use only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeAreaTest, testing::ValuesIn(areaCases()),
                         [](const testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

TEST(PaintFiltersTest, blurShouldKeepTheTotalAndAFlatPictureFlat)
{
    // The 10×10 square covers x and y from 35 to 45, a total of 100. After blurring, the total
    // stays within 1e-4 of it. The centre (40, 40) drops below 1, and (30, 40), five pixels left
    // of the edge, gains some coverage.
    Mask dot(80, 80);
    dot.fill(Path::rect(35.0f, 35.0f, 10.0f, 10.0f));
    const Mask soft = dot.blurred(6.0f);
    EXPECT_NEAR(soft.sum(), dot.sum(), dot.sum() * 1e-4);
    EXPECT_LT(soft.at(40, 40), 1.0f);
    EXPECT_GT(soft.at(30, 40), 0.0f);

    // Edges copied outward must not darken a full-frame picture toward its border.
    const Mask flat = Mask(50, 30, 0.7f).blurred(9.0f, Edge::Clamp);
    for (float v : flat.data())
        ASSERT_NEAR(v, 0.7f, 1e-5f);
}

TEST(PaintFiltersTest, growShouldTurnAPointIntoADiscOfTheRadius)
{
    // A single full pixel at (50, 50) grown by 20 must cover about pi·400 ≈ 1256.6 within 3%. The
    // pixel 19 below the centre is fully inside and the one 22 below is empty.
    Mask point(101, 101);
    point.at(50, 50) = 1.0f;
    const float radius = 20.0f;
    const Mask disc = point.grown(radius);
    EXPECT_NEAR(disc.sum(), kPi * radius * radius, kPi * radius * radius * 0.03);
    EXPECT_FLOAT_EQ(disc.at(50, 50 + 19), 1.0f);
    EXPECT_FLOAT_EQ(disc.at(50, 50 + 22), 0.0f);
    // Shrinking the disc back by the same amount leaves (nearly) nothing.
    EXPECT_LT(disc.shrunk(radius).sum(), 15.0);
}

namespace
{
    struct BlendCase
    {
        const char* name;
        Blend mode;
        // Both colours are straight (not premultiplied) RGBA.
        Rgba below;  ///< straight
        Rgba paint;  ///< straight, at full coverage
        Rgba expected;
    };

    void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

    class BlendTest : public testing::TestWithParam<BlendCase>
    {
    };
}

TEST_P(BlendTest, blendShouldGiveTheStraightColourOfItsFormula)
{
    const BlendCase& c = GetParam();
    // A 1×1 canvas painted through a full-coverage mask at opacity 1, so only the blend formula
    // decides the result.
    Canvas canvas(1, 1, c.below);
    Mask full(1, 1, 1.0f);
    canvas.paint(full, c.paint, 1.0f, c.mode);
    const Rgba got = canvas.colour(0, 0);
    EXPECT_NEAR(got.r, c.expected.r, 1e-4f) << c.name;
    EXPECT_NEAR(got.g, c.expected.g, 1e-4f) << c.name;
    EXPECT_NEAR(got.b, c.expected.b, 1e-4f) << c.name;
    EXPECT_NEAR(got.a, c.expected.a, 1e-4f) << c.name;
}

// Worked examples: half red over opaque blue gives red 1·0.5 + 0·0.5 = 0.5, blue 0.5, alpha 0.5 +
// 1·0.5 = 1. Add gives 0.2 + 0.5 = 0.7, 0.2 + 0.25 = 0.45, 0.2. Multiply gives 0.8·0.5 = 0.4. Atop
// keeps alpha 0.5, and erase leaves alpha 1·(1 − 0.75) = 0.25 with the colour kept.
INSTANTIATE_TEST_SUITE_P(
    Modes, BlendTest,
    testing::Values(BlendCase{"halfRedOverBlue", Blend::Normal, Rgba(0, 0, 1, 1), Rgba(1, 0, 0, 0.5f), Rgba(0.5f, 0, 0.5f, 1)},
                    BlendCase{"overTransparentKeepsColour", Blend::Normal, Rgba(0, 0, 0, 0), Rgba(1, 0.5f, 0, 0.5f), Rgba(1, 0.5f, 0, 0.5f)},
                    BlendCase{"addBrightens", Blend::Add, Rgba(0.2f, 0.2f, 0.2f, 1), Rgba(0.5f, 0.25f, 0, 1), Rgba(0.7f, 0.45f, 0.2f, 1)},
                    BlendCase{"multiplyDarkens", Blend::Multiply, Rgba(0.8f, 0.5f, 1, 1), Rgba(0.5f, 0.5f, 0.5f, 1), Rgba(0.4f, 0.25f, 0.5f, 1)},
                    BlendCase{"atopKeepsTheAlphaBelow", Blend::Atop, Rgba(0, 1, 0, 0.5f), Rgba(1, 0, 0, 1), Rgba(1, 0, 0, 0.5f)},
                    BlendCase{"eraseCutsAway", Blend::Erase, Rgba(0, 1, 0, 1), Rgba(1, 1, 1, 0.75f), Rgba(0, 1, 0, 0.25f)}),
    [](const testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

TEST(PaintNoiseTest, noiseShouldStayInRangeAndRepeatForTheSameSeed)
{
    // Two noises with seed 7 must agree exactly at each sample. Seed 8 must differ by more than
    // 1e-3 at over 1500 of the 2000 samples, which run over x from −50 to about 296 and y from 3
    // to about 145.
    const Noise a(7);
    const Noise b(7);
    const Noise other(8);
    int differing = 0;
    for (int i = 0; i < 2000; ++i)
    {
        const float x = i * 0.173f - 50.0f;
        const float y = i * 0.071f + 3.0f;
        const float v = a.fbm(x, y, 6);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        ASSERT_GE(a.ridged(x, y, 5), 0.0f);
        ASSERT_LE(a.ridged(x, y, 5), 1.0f);
        ASSERT_EQ(v, b.fbm(x, y, 6));
        differing += std::fabs(v - other.fbm(x, y, 6)) > 1e-3f;
    }
    EXPECT_GT(differing, 1500);
}

TEST(PaintImageTest, pngShouldHoldStraightOrPremultipliedColourAsAsked)
{
    Canvas canvas(4, 1);
    // The first two pixels, those with x below 2, are half-transparent orange; the last two are
    // opaque.
    canvas.fillWith([](float x, float) { return Rgba(1.0f, 0.5f, 0.0f, x < 2.0f ? 0.5f : 1.0f); });
    const std::string folder = testing::TempDir() + "paint_image_test/";
    ASSERT_TRUE(savePng(canvas, folder + "straight.png", AlphaOutput::Straight));
    ASSERT_TRUE(savePng(canvas, folder + "premultiplied.png", AlphaOutput::Premultiplied));

    auto read = [](const std::string& path) {
        int w = 0, h = 0, n = 0;
        // The image is decoded with four channels forced. A failed load leaves the vector empty,
        // so the size checks fail instead of reading from a null pointer.
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
        std::vector<int> bytes;
        if (data)
            bytes.assign(data, data + w * h * 4);
        stbi_image_free(data);
        return bytes;
    };
    const std::vector<int> straight = read(folder + "straight.png");
    const std::vector<int> premultiplied = read(folder + "premultiplied.png");
    ASSERT_EQ(straight.size(), 16u);
    ASSERT_EQ(premultiplied.size(), 16u);
    // The half-transparent pixel: straight keeps its orange, premultiplied carries it at half strength.
    EXPECT_NEAR(straight[0], 255, 1);
    EXPECT_NEAR(straight[1], 128, 1);
    EXPECT_NEAR(straight[3], 128, 1);
    EXPECT_NEAR(premultiplied[0], 128, 1);
    EXPECT_NEAR(premultiplied[1], 64, 1);
    EXPECT_NEAR(premultiplied[3], 128, 1);
    // Opaque pixels are the same either way.
    EXPECT_NEAR(straight[12], premultiplied[12], 1);
    // The folder is removed only when every ASSERT above has passed, since a failed ASSERT leaves
    // the test early.
    std::filesystem::remove_all(folder);
}
