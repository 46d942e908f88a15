#include <gtest/gtest.h>

#include "engine/presentation/map/MapDrawing.h"
#include "tests/engine/presentation/PresentationFixture.h"

namespace {

using MapDrawingTest = PresentationTest;

// The scene's teardown: every drawing member lets go of what it holds then,
// not when the scene's own destructor gets to it.
TEST_F(MapDrawingTest, DestroyingTheDrawMembersLeavesThemHoldingNothing) {
  UseMap(20, 15);
  AddEvent(1, 3, 4, "");
  AddEvent(2, 6, 8, "");
  MapDrawing drawing;
  drawing.ResetSprites();
  drawing.drawOrder.Build();
  ASSERT_EQ(drawing.eventSprites.size(), 2u);
  ASSERT_EQ(drawing.followerSprites.size(), 5u);
  ASSERT_FALSE(drawing.tileLayers.drawLevels.empty());
  ASSERT_FALSE(drawing.drawOrder.lists[1].empty());

  drawing.DestroyDrawMembers();
  EXPECT_EQ(drawing.eventSprites.capacity(), 0u);
  EXPECT_EQ(drawing.followerSprites.capacity(), 0u);
  EXPECT_EQ(drawing.tileLayers.drawLevels.capacity(), 0u);
  for (const auto& list : drawing.drawOrder.lists) EXPECT_EQ(list.capacity(), 0u);
}

}  // namespace
