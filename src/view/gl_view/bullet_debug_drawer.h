// The picking world's debug drawer: Bullet's hook for drawing its shapes as lines with the
// fixed-function pipeline in the 3D view's camera. The world is never asked to draw; loading the
// camera leaves the view's context with no program current after each redraw.
#pragma once

// GLEW must come before any other GL header.
#include <GL/glew.h>

#include <LinearMath/btIDebugDraw.h>
#include <glm/glm.hpp>

class BulletDebugDrawer_DeprecatedOpenGL : public btIDebugDraw {
  public:
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override;
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                          const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { debugMode = mode; }
    // Wireframe and bounding boxes, whatever was set.
    int getDebugMode() const override { return DBG_DrawWireframe | DBG_DrawAabb; }

    // Makes no program current and loads the camera as the fixed-function matrices of the
    // current context.
    void loadMatrices(const glm::mat4& view, const glm::mat4& projection);

  private:
    int debugMode = 0;
};
