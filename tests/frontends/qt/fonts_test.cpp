#include <QFontInfo>

#include <gtest/gtest.h>

#include "frontends/qt/widgets/fonts.h"

namespace klavion::test {
namespace {

// What the font matcher draws a design font with when asked by the
// design's own family name, substitutes and all.
QString MatchedFamily(const app::Font& design)
{
    QFont font(design.family);
    font.setPointSizeF(design.points);
    font.setBold(design.bold);
    return QFontInfo(font).family();
}

// Each design font names the family it is drawn with, the one the matcher
// would have chosen for the design's name, so that every text looks the same.
TEST(DesignFont, NamesTheFamilyTheMatcherChooses)
{
    widgets::InstallFontSubstitutes();
    const app::Font designs[] = {app::fonts::MainWindow, app::fonts::Label(false), app::fonts::Label(true),
                                 app::fonts::KeyCaption, app::fonts::Button,       app::fonts::AboutDialog};
    for (const app::Font& design : designs) {
        SCOPED_TRACE(std::string(design.family) + (design.bold ? " bold" : ""));
        const QFont font = widgets::DesignFont(design);
        EXPECT_EQ(font.family(), MatchedFamily(design));
        EXPECT_EQ(QFontInfo(font).family(), MatchedFamily(design));
        EXPECT_EQ(font.pointSizeF(), design.points);
        EXPECT_EQ(font.bold(), design.bold);
    }
}

// A family that is neither installed nor substituted is asked for as it is:
// the matcher's own fallback takes over.
TEST(DesignFont, KeepsAFamilyWithNoInstalledStandIn)
{
    const app::Font missing{"Klavion No Such Family", 10, false};
    EXPECT_EQ(widgets::DesignFont(missing).family(), QString("Klavion No Such Family"));
}

}  // namespace
}  // namespace klavion::test
