// The OpenGL entry points beyond GL 1.1, loaded once per process by GLEW on the 3D view's first
// show. Every GL window draws only its clear colour until they are loaded.
#pragma once

class Fl_Gl_Window;

namespace zelvar {

// Loads the entry points with the window's context current, the first time it is called with a
// context made; later calls do nothing. A failure goes to the toolkit's warning channel.
void loadGlEntryPoints(Fl_Gl_Window& window);
bool glEntryPointsReady();

} // namespace zelvar
