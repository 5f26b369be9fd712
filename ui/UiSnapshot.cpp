/*
 * Draws the scene's UI model into an in-memory picture and encodes it as PNG. One walk over the
 * hierarchy gathers a flat list of graphics, each with its canvas order and the mask rectangles
 * above it; the list is then sorted and painted item by item with its own clipping. Model
 * rectangles stay in bottom-up screen coordinates until the moment of drawing, where they are
 * flipped for Cairo. The list holds raw pointers into the scene, so the scene must not change
 * between the walk and the last draw.
 */
#include "ui/UiSnapshot.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {

using engine::Rect;

struct Item {
    engine::Graphic* graphic;
    int order;      // the canvas's sorting order
    size_t seq;     // hierarchy order
    // Screen rectangles of the masks above this graphic, outermost first; the visible area is
    // their intersection.
    std::vector<Rect> clips;
    bool visible;   // false for a mask's hidden own graphic
};

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Walks depth first, adding a node's own graphics before those of its children, so parents are
// painted beneath them. `clips` is taken by value: a mask added for one node reaches its
// descendants but not its siblings.
void Collect(engine::Transform* t, std::vector<Rect> clips, std::vector<Item>& out) {
    engine::GameObject* go = t->gameObject();
    // An inactive object ends the walk here, which drops its whole subtree, while a disabled
    // graphic further down is skipped alone and its children are still visited.
    if (!go->activeSelf()) return;
    auto mask = go->GetComponent<engine::Mask>();
    auto rect = go->GetComponent<engine::RectTransform>();
    for (const auto& g : go->GetComponents<engine::Graphic>()) {
        if (!g->enabled()) continue;
        engine::Canvas* canvas = g->canvas();
        if (!canvas || !canvas->enabled()) continue;
        out.push_back({g.get(), canvas->effectiveSortingOrder(), out.size(), clips, !mask || mask->showMaskGraphic});
    }
    // Added after the node's own graphics were stored, so a mask clips its descendants and not
    // itself.
    if (mask && rect) clips.push_back(rect->screenRect());
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i), clips, out);
}

// Cairo's y grows downwards; the model's screen rectangles grow up from the bottom.
void PathRect(cairo_t* cr, const Rect& r, int screenHeight) {
    cairo_rectangle(cr, r.x, screenHeight - (r.y + r.height), r.width, r.height);
}

// Copies the texture into a Cairo surface of its own size and lets Cairo stretch that to the
// rectangle. Row 0 of the pixels ends up at the top.
void DrawTexture(cairo_t* cr, const engine::Texture2D& tex, const Rect& r, int screenHeight, double alpha) {
    const int w = tex.width(), h = tex.height();
    if (w <= 0 || h <= 0 || r.width <= 0 || r.height <= 0) return;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> img(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    const int stride = cairo_image_surface_get_stride(img.get());
    unsigned char* dst = cairo_image_surface_get_data(img.get());
    const auto& px = tex.pixels();
    const int bpp = tex.bytesPerPixel();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* s = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * bpp];
            // Pixels of four bytes carry their own alpha; others count as opaque. Cairo wants
            // colour already multiplied by alpha: a red of 200 at alpha 128 is stored as 200 * 128
            // / 255 = 100.
            const uint32_t a = bpp == 4 ? s[3] : 255;
            // Premultiplied ARGB in native byte order.
            const uint32_t value = (a << 24) | ((s[0] * a / 255) << 16) | ((s[1] * a / 255) << 8) | (s[2] * a / 255);
            std::memcpy(dst + y * stride + x * 4, &value, 4);
        }
    // Cairo must be told that the pixels were written behind its back, or it may use stale
    // contents.
    cairo_surface_mark_dirty(img.get());
    cairo_save(cr);
    // The move comes before the scaling so that it counts in screen pixels. A texture 64 wide in a
    // rectangle 128 wide is then scaled by 2.
    cairo_translate(cr, r.x, screenHeight - (r.y + r.height));
    cairo_scale(cr, r.width / w, r.height / h);
    cairo_set_source_surface(cr, img.get(), 0, 0);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// Cuts a filled image down to its visible share. With x 10, width 200, a fill of 0.25 and origin
// 1, x moves by 150 to 160 and the width becomes 50, so the right edge stays put. The shift uses
// the full width and must come before the shrinking. Vertical fills work alike, origin 1 keeping
// the top edge; other fill methods return the whole rectangle.
Rect FilledPart(const engine::Image& image, Rect r) {
    if (image.type != engine::ImageType::Filled) return r;
    const float f = image.fillAmount();
    if (image.fillMethod == engine::FillMethod::Horizontal) {
        if (image.fillOrigin == 1) r.x += r.width * (1 - f);
        r.width *= f;
    } else if (image.fillMethod == engine::FillMethod::Vertical) {
        if (image.fillOrigin == 1) r.y += r.height * (1 - f);
        r.height *= f;
    }
    return r;
}

void DrawImage(cairo_t* cr, const engine::Image& image, const Rect& r, int H) {
    const Rect part = FilledPart(image, r);
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(image.sprite);
    if (sprite && sprite->texture()) {
        DrawTexture(cr, *sprite->texture(), part, H, image.color.a);
        return;
    }
    cairo_set_source_rgba(cr, image.color.r, image.color.g, image.color.b, image.color.a);
    PathRect(cr, part, H);
    cairo_fill(cr);
}

void DrawText(cairo_t* cr, const engine::Text& text, const Rect& r, int H) {
    if (text.text.empty()) return;
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "DejaVu Sans");
    // An absolute size counts in device units, here pixels, rather than points; Pango wants it
    // multiplied by PANGO_SCALE.
    pango_font_description_set_absolute_size(font, text.fontSize * PANGO_SCALE);
    if (text.fontStyle == engine::FontStyle::Bold || text.fontStyle == engine::FontStyle::BoldAndItalic)
        pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout, font);
    // The width gives Pango the edge to wrap at and the box to align in, which is why the text can
    // start at r.x for each alignment.
    pango_layout_set_width(layout, static_cast<int>(r.width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    const int anchor = static_cast<int>(text.alignment);
    // The alignment counts row by row, three columns each: 5 gives column 2 and row 1, which is
    // the right column at middle height.
    const int column = anchor % 3, row = anchor / 3;
    pango_layout_set_alignment(layout, column == 0 ? PANGO_ALIGN_LEFT : column == 1 ? PANGO_ALIGN_CENTER : PANGO_ALIGN_RIGHT);
    pango_layout_set_text(layout, text.text.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    const double top = H - (r.y + r.height);
    // In a box 100 high with text 40 high, the text starts 0, 30 or 60 pixels below the top for
    // rows 0, 1 and 2.
    const double y = row == 0 ? top : row == 1 ? top + (r.height - h) / 2 : top + r.height - h;
    cairo_set_source_rgba(cr, text.color.r, text.color.g, text.color.b, text.color.a);
    cairo_move_to(cr, r.x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

// Fonts are looked up once per process; at exit the caches are handed back, so leak checks
// see only what the program itself kept.
void ReleaseFontCachesAtExit() {
    // The static's initialiser runs once, so repeated snapshots register one exit handler.
    static const bool registered = [] {
        std::atexit([] {
            // Pango's font map goes first because it holds Cairo and Fontconfig objects, which
            // must be released before those libraries clear their own data.
            pango_cairo_font_map_set_default(nullptr);
            cairo_debug_reset_static_data();
            FcFini();
        });
        return true;
    }();
    (void)registered;
}

// Cairo hands over the PNG in several pieces; each is appended to the string passed as closure.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string UiSnapshot::RenderPng() {
    const int W = engine::Screen::width(), H = engine::Screen::height();
    if (W <= 0 || H <= 0) return {};
    ReleaseFontCachesAtExit();
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H));
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 0.12, 0.12, 0.12);
    cairo_paint(cr.get());

    std::vector<Item> items;
    for (const auto& root : engine::SceneManager::GetRootObjects()) Collect(root->transform(), {}, items);
    // The sort must be stable: graphics of equal canvas order keep the order of the walk.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (const Item& item : items) {
        if (!item.visible) continue;
        engine::RectTransform* rt = item.graphic->rectTransform();
        if (!rt) continue;
        const Rect r = rt->screenRect();
        // Cairo can only narrow a clip, never widen it, so each item's clips live inside a save
        // and restore pair. Without it one item's mask would cut all later items.
        cairo_save(cr.get());
        for (const Rect& clip : item.clips) {
            PathRect(cr.get(), clip, H);
            cairo_clip(cr.get());
        }
        // A graphic that is neither a text nor an image draws nothing.
        if (auto* text = dynamic_cast<engine::Text*>(item.graphic)) DrawText(cr.get(), *text, r, H);
        else if (auto* image = dynamic_cast<engine::Image*>(item.graphic)) DrawImage(cr.get(), *image, r, H);
        cairo_restore(cr.get());
    }
    cairo_surface_flush(surface.get());
    std::string png;
    if (cairo_surface_write_to_png_stream(surface.get(), &AppendPng, &png) != CAIRO_STATUS_SUCCESS) return {};
    return png;
}

bool UiSnapshot::Capture(const std::string& path, std::string* error) {
    const std::string png = RenderPng();
    if (png.empty()) {
        if (error) *error = "nothing to draw (no screen size)";
        return false;
    }
    std::string what;
    // A set error code means the write failed; `what` adds the writer's own detail to the message.
    if (auto ec = engine::AtomicFileWriter::WriteFile(path, png, &what)) {
        if (error) *error = ec.message() + " (" + what + ")";
        return false;
    }
    return true;
}
