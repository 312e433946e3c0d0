/* Linked by scripts/web_deps.sh against every library it builds for the browser: one call into each
   of the parts the game uses (SDL's video, audio and gamepads, pixman's images, libspng's decoder,
   libmikmod's silent output), so that a library missing a symbol the game needs fails the build of
   the libraries rather than the game's. It is linked, never run. */
#include <SDL.h>
#include <mikmod.h>
#include <pixman.h>
#include <spng.h>
#include <zlib.h>

int main(int argc, char **argv) {
  (void)argv;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER) != 0) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "check", SDL_GetError(), NULL);
    return 1;
  }
  SDL_Rect usable;
  SDL_GetDisplayUsableBounds(0, &usable);
  SDL_Window *window = SDL_CreateWindow("check", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 240,
                                        320, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Surface *surface = window ? SDL_GetWindowSurface(window) : NULL;
  if (surface) {
    SDL_Rect rect = {0, 0, 240, 320};
    SDL_LockSurface(surface);
    SDL_UnlockSurface(surface);
    SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurfaceRects(window, &rect, 1);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  SDL_GameControllerEventState(SDL_ENABLE);
  SDL_AudioSpec want = {0}, got;
  want.freq = 22050;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  SDL_AudioDeviceID audio = SDL_OpenAudioDevice(NULL, 0, &want, &got, 0);
  if (audio) SDL_QueueAudio(audio, "\0\0\0\0", 4);
  SDL_GameController *pad = SDL_NumJoysticks() > 0 ? SDL_GameControllerOpen(0) : NULL;
  if (pad) {
    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    SDL_GameControllerClose(pad);
  }

  pixman_image_t *image = pixman_image_create_bits(PIXMAN_x8r8g8b8, 240, 320, NULL, 0);
  if (image) {
    pixman_color_t blue = {0, 0, 0xffff, 0xffff};
    pixman_image_t *fill = pixman_image_create_solid_fill(&blue);
    pixman_image_composite32(PIXMAN_OP_OVER, fill, NULL, image, 0, 0, 0, 0, 0, 0, 240, 320);
    pixman_image_unref(fill);
    pixman_image_unref(image);
  }

  spng_ctx *png = spng_ctx_new(0);
  if (png) {
    spng_set_png_buffer(png, argv, (size_t)argc);
    struct spng_ihdr ihdr;
    spng_get_ihdr(png, &ihdr);
    spng_ctx_free(png);
  }
  uLong crc = crc32(0L, Z_NULL, 0);

  MikMod_RegisterDriver(&drv_nos);
  MikMod_RegisterDriver(&drv_wav);
  MikMod_RegisterAllLoaders();
  if (MikMod_Init("") == 0) {
    MikMod_Update();
    MikMod_Exit();
  }

  if (audio) SDL_CloseAudioDevice(audio);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return (int)(crc & 1u);
}
