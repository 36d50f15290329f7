// Compiles and links every shader of the renderer in an OpenGL ES 3.0 context, as a phone or
// browser build would. Exit 0: all fine; 1: a shader was refused (the log says which);
// 2: no ES 3.0 context here (the caller skips).
#include <SDL.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "platform/gl/GlProgram.h"
#include "platform/gl/SceneFade.h"
#include "platform/gl/Shaders.h"

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("es", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no ES 3.0 context: %s\n", SDL_GetError());
        return 2;
    }
    struct Pair {
        const char* name;
        const char* vertex;
        const char* fragment;
    };
    const Pair programs[] = {{"mesh", shaders::kMeshVertex, shaders::kMeshFragment},
                             {"shadow", shaders::kShadowVertex, shaders::kShadowFragment},
                             {"sky", shaders::kSkyVertex, shaders::kSkyFragment},
                             {"particles", shaders::kParticleVertex, shaders::kParticleFragment},
                             {"flat", shaders::kFlatVertex, shaders::kFlatFragment},
                             {"scene fade", SceneFade::kVertexShader, SceneFade::kFragmentShader}};
    int failures = 0;
    auto build = [&](const Pair& p, const std::string& header) {
        GlProgram program;
        std::string error;
        if (!program.Build(p.name, p.vertex, p.fragment, error, header.c_str())) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
        }
    };
    for (const Pair& p : programs) build(p, GlProgram::kEsHeader);
    // The software rasteriser's variant of the mesh program.
    build(programs[0], std::string(GlProgram::kEsHeader) + shaders::kOneShadowTap);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::printf("%d of %zu programs refused as GLSL ES 3.00\n", failures, std::size(programs) + 1);
    return failures ? 1 : 0;
}
