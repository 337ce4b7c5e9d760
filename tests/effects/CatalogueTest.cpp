/*
 * Checks the effect table and the extent arithmetic without drawing anything. Styles index
 * EffectTable directly, so the loops run from 1 to EffectCount inclusive; entry 0 is the custom
 * style, whose procedure is not checked.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "effects/Effect.h"

namespace fadrix {
namespace {

TEST(Catalogue, EveryStyleHasANameAndAProcedure) {
  EXPECT_STREQ(EffectTable[0].Name, "Custom");
  for (int s = 1; s <= EffectCount; ++s) {
    EXPECT_NE(EffectTable[s].Proc, nullptr) << s;
    EXPECT_NE(std::string(EffectTable[s].Name), "") << s;
  }
}

// Misspelt names are expected letter for letter, so correcting one in the table fails here.
TEST(Catalogue, NamesAsTheyStand) {
  struct Case {
    int style;
    const char* name;
  } cases[] = {{1, "Expand from right"},
               {18, "Expand from bottom"},
               {25, "Expand in from top"},
               {33, "Expand from bottom"},
               {34, "Expand in from top"},
               {76, "Unven shred from bottom"},
               {135, "Push and sqeeze down"},
               {146, "Rectangles apear from left and disapear to right"},
               {176, "Slide out from top"}};
  for (const Case& c : cases) EXPECT_STREQ(EffectTable[c.style].Name, c.name) << c.style;
}

TEST(Catalogue, DuplicateNamesHaveDistinctProcedures) {
  EXPECT_NE(EffectTable[18].Proc, EffectTable[33].Proc);
  EXPECT_NE(EffectTable[25].Proc, EffectTable[34].Proc);
  // The set drops repeats, so two styles sharing one procedure leave it smaller than EffectCount.
  std::set<TEffectProc> procs;
  for (int s = 1; s <= EffectCount; ++s) procs.insert(EffectTable[s].Proc);
  EXPECT_EQ(procs.size(), std::size_t(EffectCount));
}

TEST(Catalogue, ExtentsFollowTheLongerSide) {
  struct Case {
    int w, h, p, x, y;
  } cases[] = {{640, 480, 50, 320, 240}, {480, 640, 33, 158, 211}, {400, 300, 50, 200, 150},
               {300, 400, 33, 99, 132},  {40, 10, 1, 0, 0},        {50, 10, 1, 1, 0},
               {50, 10, 99, 50, 10},     {0, 0, 50, 0, 0}};
  for (const Case& c : cases) {
    // Rounds to nearest, halves up: at progress 1 a width of 50 gives 0.5 and so 1, while 40 gives
    // 0.4 and so 0.
    TPoint e = EffectExtents(c.w, c.h, c.p);
    EXPECT_EQ(e.x, c.x) << c.w << "x" << c.h << " at " << c.p;
    EXPECT_EQ(e.y, c.y) << c.w << "x" << c.h << " at " << c.p;
  }
}

}  // namespace
}  // namespace fadrix
