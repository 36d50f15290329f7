/*
 * Counts draw calls and triangles by swapping libepoxy's global function pointers for wrappers
 * that count, then forward to the saved originals. Draws made before CountDraws go uncounted. Both
 * totals only grow, so a span is measured by subtracting two readings.
 */
#include "support/DrawCount.h"

#include "platform/gl/Gl.h"

namespace bench {
namespace {
long g_calls = 0;
double g_triangles = 0.0;

void Count(GLenum mode, GLsizei count, GLsizei instances) {
    ++g_calls;
    // Other modes, strips and fans included, add to the calls alone. 36 indices drawn with 10
    // instances add 12 * 10 = 120.
    if (mode == GL_TRIANGLES) g_triangles += double(count / 3) * double(instances);
}

// A pointer still at its first-call resolver replaces itself on that call, so each wrapper
// wraps it again afterwards.
template <class Pointer>
void Rewrap(Pointer& pointer, Pointer& real, Pointer wrapped) {
    // Without this test a second wrap would store the wrapper as its own target, and the next draw
    // would recurse forever.
    if (pointer == wrapped) return;
    real = pointer;
    pointer = wrapped;
}

decltype(epoxy_glDrawArrays) g_drawArrays = nullptr;
decltype(epoxy_glDrawElements) g_drawElements = nullptr;
decltype(epoxy_glDrawArraysInstanced) g_drawArraysInstanced = nullptr;
decltype(epoxy_glDrawElementsInstanced) g_drawElementsInstanced = nullptr;

void GLAPIENTRY DrawArrays(GLenum mode, GLint first, GLsizei count) {
    Count(mode, count, 1);
    g_drawArrays(mode, first, count);
    // After a first call that went through the resolver, this saves the resolved function, so
    // later draws reach it directly.
    Rewrap(epoxy_glDrawArrays, g_drawArrays, &DrawArrays);
}
void GLAPIENTRY DrawElements(GLenum mode, GLsizei count, GLenum type, const void* at) {
    Count(mode, count, 1);
    g_drawElements(mode, count, type, at);
    Rewrap(epoxy_glDrawElements, g_drawElements, &DrawElements);
}
void GLAPIENTRY DrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei n) {
    Count(mode, count, n);
    g_drawArraysInstanced(mode, first, count, n);
    Rewrap(epoxy_glDrawArraysInstanced, g_drawArraysInstanced, &DrawArraysInstanced);
}
void GLAPIENTRY DrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* at, GLsizei n) {
    Count(mode, count, n);
    g_drawElementsInstanced(mode, count, type, at, n);
    Rewrap(epoxy_glDrawElementsInstanced, g_drawElementsInstanced, &DrawElementsInstanced);
}
}  // namespace

void CountDraws() {
    // Repeating this is harmless while the wrappers are in place.
    Rewrap(epoxy_glDrawArrays, g_drawArrays, &DrawArrays);
    Rewrap(epoxy_glDrawElements, g_drawElements, &DrawElements);
    Rewrap(epoxy_glDrawArraysInstanced, g_drawArraysInstanced, &DrawArraysInstanced);
    Rewrap(epoxy_glDrawElementsInstanced, g_drawElementsInstanced, &DrawElementsInstanced);
}

long DrawCalls() { return g_calls; }
double Triangles() { return g_triangles; }

}  // namespace bench
