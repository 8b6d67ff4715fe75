// A bare SDL program for bench_startup: opens a 640 x 1136 window with the renderer SDL
// picks, as the game does, shows one frame, says so on file descriptor 3 and waits to be
// stopped.

#include <SDL2/SDL.h>
#include <unistd.h>

int main() {
    constexpr int kLogFd = 3;

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 1136,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const char line[] = "start_s\nframe\n";
    if (write(kLogFd, line, sizeof line - 1) < 0) return 1;
    // Until the bench stops it (SDL turns SIGTERM into a quit event).
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_Quit();
    return 0;
}
