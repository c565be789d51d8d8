/* librsvg reading and rendering every .svg file of a folder at 256 x 256 into a new ARGB32 cairo surface
 * each, in one native process, as svg_icons_bench does with ours; best of three passes. Prints the option
 * svg_icons_bench takes:  --render-peer-ms=T
 * The libraries are opened at run time, so no development package is needed:
 *   gcc -O2 bench/svg_icons_peer.c -o svg_icons_peer -ldl && ./svg_icons_peer <folder>
 * (bench/svg-icons-bench.sh does this.) */
#include <dirent.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef struct {
    double x, y, width, height;
} Viewport;

typedef void* (*NewFromFileFn)(const char*, void**);
typedef int (*RenderDocumentFn)(void*, void*, const Viewport*, void**);
typedef void* (*SurfaceCreateFn)(int, int, int);
typedef void* (*CreateFn)(void*);
typedef void (*DestroyFn)(void*);

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec * 1e-6;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: svg_icons_peer <folder>\n");
        return 2;
    }
    void* rsvg = dlopen("librsvg-2.so.2", RTLD_NOW);
    void* cairo = dlopen("libcairo.so.2", RTLD_NOW);
    void* gobject = dlopen("libgobject-2.0.so.0", RTLD_NOW);
    if (!rsvg || !cairo || !gobject) {
        fprintf(stderr, "librsvg, cairo or gobject cannot be opened\n");
        return 1;
    }
    NewFromFileFn newFromFile = (NewFromFileFn)dlsym(rsvg, "rsvg_handle_new_from_file");
    RenderDocumentFn renderDocument = (RenderDocumentFn)dlsym(rsvg, "rsvg_handle_render_document");
    SurfaceCreateFn surfaceCreate = (SurfaceCreateFn)dlsym(cairo, "cairo_image_surface_create");
    CreateFn create = (CreateFn)dlsym(cairo, "cairo_create");
    DestroyFn destroy = (DestroyFn)dlsym(cairo, "cairo_destroy");
    DestroyFn surfaceFlush = (DestroyFn)dlsym(cairo, "cairo_surface_flush");
    DestroyFn surfaceDestroy = (DestroyFn)dlsym(cairo, "cairo_surface_destroy");
    DestroyFn unref = (DestroyFn)dlsym(gobject, "g_object_unref");
    if (!newFromFile || !renderDocument || !surfaceCreate || !create || !destroy || !surfaceFlush || !surfaceDestroy ||
        !unref) {
        fprintf(stderr, "a function is missing (librsvg 2.46 or later is needed)\n");
        return 1;
    }
    char** files = NULL;
    size_t count = 0;
    DIR* dir = opendir(argv[1]);
    if (!dir)
        return 1;
    for (struct dirent* entry; (entry = readdir(dir));) {
        size_t length = strlen(entry->d_name);
        if (length < 5 || strcmp(entry->d_name + length - 4, ".svg") != 0)
            continue;
        files = realloc(files, (count + 1) * sizeof(char*));
        files[count] = malloc(strlen(argv[1]) + length + 2);
        sprintf(files[count], "%s/%s", argv[1], entry->d_name);
        ++count;
    }
    closedir(dir);
    double best = 0;
    size_t rendered = 0;
    for (int pass = 0; pass < 3; ++pass) {
        const double start = Now();
        rendered = 0;
        for (size_t i = 0; i < count; ++i) {
            void* handle = newFromFile(files[i], NULL);
            if (!handle)
                continue;
            void* surface = surfaceCreate(0 /* ARGB32 */, 256, 256);
            void* context = create(surface);
            const Viewport viewport = {0, 0, 256, 256};
            if (renderDocument(handle, context, &viewport, NULL))
                ++rendered;
            destroy(context);
            surfaceFlush(surface);
            surfaceDestroy(surface);
            unref(handle);
        }
        const double ms = Now() - start;
        if (pass == 0 || ms < best)
            best = ms;
    }
    fprintf(stderr, "librsvg: %zu of %zu files rendered, best %.1f ms\n", rendered, count, best);
    printf("--render-peer-ms=%.1f\n", best);
    return 0;
}
