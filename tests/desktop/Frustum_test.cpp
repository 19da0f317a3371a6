// Checks view culling drops what is out of sight and never something that reaches into view.
#include "frontend/desktop/Frustum.h"

#include <gtest/gtest.h>
#include <glm/ext/matrix_transform.hpp>

#include "frontend/desktop/Camera.h"

namespace lh {
namespace {

DrawInstance Place(Shape shape, const glm::vec3& at, const glm::vec3& size) {
    return {shape, glm::scale(glm::translate(glm::mat4(1.0f), at), size), glm::vec4(1.0f)};
}

class FrustumTest : public ::testing::Test {
  protected:
    FrustumTest() {
        _camera.SetViewport(1280.0f, 720.0f);
        _camera.SetTarget({0.0f, 1.0f, 0.0f});
        _camera.SetOrbit(0.0f, 0.4f, 10.0f);  // eye on +Z looking down -Z
    }
    Frustum View() const { return Frustum(_camera.ViewProjection()); }
    Camera _camera;
};

TEST_F(FrustumTest, SeesWhatIsInFrontAndDropsWhatIsBehind) {
    EXPECT_TRUE(View().Sees(Place(Shape::Box, {0.0f, 1.0f, 0.0f}, glm::vec3(1.0f))));
    EXPECT_FALSE(View().Sees(Place(Shape::Box, {0.0f, 1.0f, 30.0f}, glm::vec3(1.0f))));
    EXPECT_FALSE(View().Sees(Place(Shape::Sphere, {80.0f, 1.0f, 0.0f}, glm::vec3(1.0f))));
}

TEST_F(FrustumTest, KeepsShapesWhoseEdgeReachesIntoView) {
    // Centres well off to the side; only their size brings them on screen.
    EXPECT_TRUE(View().Sees(Place(Shape::Plane, {16.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 2.0f})));
    EXPECT_TRUE(View().Sees(Place(Shape::Box, {-25.0f, 1.0f, 0.0f}, {46.0f, 0.2f, 0.2f})));
    EXPECT_FALSE(View().Sees(Place(Shape::Box, {-25.0f, 1.0f, 0.0f}, {2.0f, 0.2f, 0.2f})));
}

}  // namespace
}  // namespace lh
