#pragma once
// Draw calls and triangles of whatever the program draws through OpenGL, counted at libepoxy's
// entry points (global function pointers, which this wraps), so any renderer is counted alike.

namespace bench {

/// Starts counting (again); call with the GL context current, after a first frame was drawn.
void CountDraws();

/// Draw calls so far.
long DrawCalls();

/// Triangles so far (instances included; lines and points count none).
double Triangles();

}  // namespace bench
