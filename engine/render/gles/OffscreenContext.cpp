/*
 * Builds a GL ES 3 context on EGL's surfaceless platform and renders into renderbuffers it owns.
 * Create makes the context current first, since each GL call after that acts on the current
 * context, then hands back an object with the drawing framebuffer bound. A frame runs from
 * BeginFrame, which binds that framebuffer and sets the viewport, to EndFrame, which resolves a
 * multisampled picture into the plain framebuffer that BindPicture selects. The EGL display is
 * shared by the whole process, while each object owns its context and GL names and frees them in
 * its destructor.
 */
#include "engine/render/gles/OffscreenContext.h"

#include "engine/render/gles/GlesApi.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace Engine {

struct OffscreenContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {

// Must follow the failed call directly, because eglGetError returns the last call's error and
// resets it. A code of 0x3001 from eglInitialize gives "eglInitialize failed (EGL error 0x3001)".
std::string EglError(const char* what)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

/// The surfaceless display, initialised once per process. It is never terminated: contexts come and
/// go (one per test), and terminating a display another context still uses would pull it from under it.
EGLDisplay SurfacelessDisplay(std::string& whyNot)
{
    // Only a successful initialisation is stored here, so after a failure the next call goes
    // through all the steps again.
    static EGLDisplay display = EGL_NO_DISPLAY;
    if (display != EGL_NO_DISPLAY) {
        return display;
    }
    // Asked without a display, this returns the client extensions, or null where EGL does not
    // support such a query, hence the null test before the search.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || std::string_view(clientExtensions).find("EGL_MESA_platform_surfaceless") == std::string_view::npos) {
        whyNot = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return EGL_NO_DISPLAY;
    }
    // An extension function has to be looked up at run time; linking against EGL does not
    // guarantee it.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        whyNot = "EGL lacks eglGetPlatformDisplayEXT";
        return EGL_NO_DISPLAY;
    }
    EGLDisplay candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (candidate == EGL_NO_DISPLAY) {
        whyNot = EglError("eglGetPlatformDisplayEXT(surfaceless)");
        return EGL_NO_DISPLAY;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(candidate, &major, &minor)) {
        whyNot = EglError("eglInitialize");
        return EGL_NO_DISPLAY;
    }
    display = candidate;
    return display;
}

} // namespace

OffscreenContext::OffscreenContext(int width, int height)
    : _width(width), _height(height), _egl(std::make_unique<Egl>())
{
}

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string* whyNot, int samples)
{
    std::string reason;
    // Each failure leaves through here, so a caller who passed no `whyNot` still gets null.
    auto fail = [&](std::string text) -> std::unique_ptr<OffscreenContext> {
        if (whyNot) {
            *whyNot = std::move(text);
        }
        return nullptr;
    };
    if (width < 1 || height < 1) {
        return fail("offscreen size must be at least 1 × 1 pixels");
    }
    EGLDisplay display = SurfacelessDisplay(reason);
    if (display == EGL_NO_DISPLAY) {
        return fail(reason);
    }
    // eglCreateContext makes a context for the API bound on this thread, so this has to come
    // before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        return fail(EglError("eglBindAPI(GL ES)"));
    }
    // No surface type: everything is drawn into our own framebuffer object.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        return fail(EglError("eglChooseConfig(GL ES 3)"));
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        return fail(EglError("eglCreateContext(GL ES 3.0)"));
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // No object owns the context yet, so it is destroyed by hand. From the next step on, an
        // early return destroys `offscreen`, whose destructor frees the context and whatever GL
        // names were stored by then.
        eglDestroyContext(display, context);
        return fail(EglError("eglMakeCurrent(surfaceless)"));
    }

    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<OffscreenContext> offscreen(new OffscreenContext(width, height));
    offscreen->_egl->display = display;
    offscreen->_egl->context = context;

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The driver's maximum caps the count and 1 is the floor: 8 wanted with a maximum of 4 gives
    // 4, and 0 gives 1.
    const int drawnSamples = std::max(1, std::min(SamplesFor(samples), static_cast<int>(maxSamples)));
    offscreen->SetSampling(drawnSamples, samples == AutoSamples);
    const bool multisampled = drawnSamples > 1;

    GLuint buffers[2] = {0, 0};
    glGenRenderbuffers(2, buffers);
    offscreen->_colorBuffer = buffers[0];
    offscreen->_depthBuffer = buffers[1];
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    // A sample count of 0 gives ordinary single-sampled storage. Colour and depth must use the
    // same count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, multisampled ? drawnSamples : 0, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, multisampled ? drawnSamples : 0, GL_DEPTH24_STENCIL8,
                                     width, height);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    offscreen->_framebuffer = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    // Checks whichever framebuffer is bound at the time of the call, so each one is tested right
    // after its attachments are made. An empty string means complete.
    const auto incomplete = [&](const char* which) -> std::string {
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status == GL_FRAMEBUFFER_COMPLETE) {
            return {};
        }
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", status);
        return std::string("offscreen ") + which + " framebuffer incomplete (" + code + ")";
    };
    if (std::string why = incomplete("drawing"); !why.empty()) {
        return fail(why);
    }
    if (multisampled) {
        // A multisampled buffer cannot be read back: each frame is resolved into this plain one.
        GLuint picture = 0;
        glGenRenderbuffers(1, &picture);
        offscreen->_pictureBuffer = picture;
        glBindRenderbuffer(GL_RENDERBUFFER, picture);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        GLuint pictureFramebuffer = 0;
        glGenFramebuffers(1, &pictureFramebuffer);
        offscreen->_pictureFramebuffer = pictureFramebuffer;
        glBindFramebuffer(GL_FRAMEBUFFER, pictureFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, picture);
        if (std::string why = incomplete("picture"); !why.empty()) {
            return fail(why);
        }
        // Leaves the drawing framebuffer bound, as in the single-sampled case.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    return offscreen;
}

OffscreenContext::~OffscreenContext()
{
    if (_egl->context == EGL_NO_CONTEXT) {
        return;
    }
    // GL names belong to a context, so this one must be current before deleting; otherwise the
    // same numbers would be deleted in another context. Names still 0, such as the picture's
    // without multisampling, are ignored by GL.
    MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLuint framebuffers[2] = {_framebuffer, _pictureFramebuffer};
    glDeleteFramebuffers(2, framebuffers);
    const GLuint buffers[3] = {_colorBuffer, _depthBuffer, _pictureBuffer};
    glDeleteRenderbuffers(3, buffers);
    // Released first, because EGL puts off destroying a context for as long as it is current.
    // Afterwards no context is current on this thread, and another OffscreenContext gets its own
    // back through MakeCurrent.
    eglMakeCurrent(_egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_egl->display, _egl->context);
}

void OffscreenContext::MakeCurrent()
{
    // Switching contexts can be costly and forces a flush, so it is skipped when this one is
    // already current.
    if (eglGetCurrentContext() != _egl->context) {
        eglMakeCurrent(_egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, _egl->context);
    }
}

void OffscreenContext::BindPicture()
{
    MakeCurrent();
    // Without multisampling there is no second framebuffer, and the drawn one is itself the
    // picture.
    glBindFramebuffer(GL_FRAMEBUFFER, _pictureFramebuffer != 0 ? _pictureFramebuffer : _framebuffer);
}

void OffscreenContext::BeginFrame()
{
    MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // The viewport is context state that a pass may have changed, so it is set anew each frame.
    glViewport(0, 0, _width, _height);
}

void OffscreenContext::EndFrame()
{
    if (_pictureFramebuffer != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _pictureFramebuffer);
        // Source and target rectangles are identical because GL ES does not scale while resolving
        // samples. Only colour is copied; the picture framebuffer has no depth attachment.
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    }
    // Nobody looks at the picture until ReadPixels, which waits anyway; finishing here keeps a bench's
    // frame time honest about the rasterising it caused.
    glFinish();
}

} // namespace Engine
