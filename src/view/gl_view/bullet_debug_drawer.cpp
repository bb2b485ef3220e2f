/*
 * Draws Bullet's debug lines with the fixed-function pipeline. loadMatrices loads the camera into
 * the legacy matrix stacks, and drawLine then emits each segment in immediate mode.
 */
#include "view/gl_view/bullet_debug_drawer.h"

#include <glm/gtc/type_ptr.hpp>

void BulletDebugDrawer_DeprecatedOpenGL::loadMatrices(const glm::mat4& view,
                                                      const glm::mat4& projection) {
    // With a program current, the fixed-function matrices would not be used for the lines.
    glUseProgram(0);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(glm::value_ptr(view));
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(glm::value_ptr(projection));
}

void BulletDebugDrawer_DeprecatedOpenGL::drawLine(const btVector3& from, const btVector3& to,
                                                  const btVector3& colour) {
    glColor3f(colour.x(), colour.y(), colour.z());
    glBegin(GL_LINES);
    glVertex3f(from.x(), from.y(), from.z());
    glVertex3f(to.x(), to.y(), to.z());
    glEnd();
}
