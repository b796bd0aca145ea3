/*
 * Ties the field names of render components and assets to their members, and enters the classes in
 * a ClassRegistry. A Reflect hands its fields over one by one and leaves it to the visitor what is
 * done with them. Types with a Super pass the base's fields first; plain groups of values such as
 * Rect start with their own.
 */
#include "kiln/render/RenderClasses.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"
#include "kiln/render/BlobShadow.h"
#include "kiln/render/Camera.h"
#include "kiln/render/CameraBrain.h"
#include "kiln/render/ImpulseListener.h"
#include "kiln/render/ImpulseSource.h"
#include "kiln/render/Light.h"
#include "kiln/render/Material.h"
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/Outline.h"
#include "kiln/render/Rect.h"
#include "kiln/render/Sprite.h"
#include "kiln/render/SpriteRenderer.h"
#include "kiln/render/TextRenderer.h"
#include "kiln/render/VirtualCamera.h"

namespace kiln {

void TextRenderer::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("color", color);
    v.Field("anchor", anchor);
    v.Field("outline", outline);
    v.Field("outlineWidth", outlineWidth);
}

void SpriteRenderer::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("sprite", sprite);
    v.Field("color", color);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
}

void Light::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("ambientColor", ambientColor);
}

// There is no Super call here: a Rect is a value inside another object, such as the `rect` of
// Sprite, and is not registered as a class.
void Rect::Reflect(FieldVisitor& v) {
    v.Field("x", x);
    v.Field("y", y);
    v.Field("width", width);
    v.Field("height", height);
}

void BlobShadowLook::Reflect(FieldVisitor& v) {
    v.Field("size", size);
    v.Field("softness", softness);
    v.Field("opacity", opacity);
    v.Field("groundHeight", groundHeight);
    v.Field("fadeHeight", fadeHeight);
}

// The component's fields are the look's, written flat on it.
void BlobShadow::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    // Calling the look directly, not through v.Field, adds no level of its own, so a field name
    // added to BlobShadowLook must not clash with one of the base's.
    look.Reflect(v);
}

void CameraBlendDefinition::Reflect(FieldVisitor& v) {
    v.Field("style", style);
    v.Field("time", time);
}

void Sprite::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("image", image);
    v.Field("rect", rect);
    v.Field("pivot", pivot);
    v.Field("pixelsPerUnit", pixelsPerUnit);
}

// The list is kept by hand, so a class with a Reflect above is not registered here until it gets a
// line.
void RegisterRenderClasses(ClassRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<Material>();
    registry.Register<Sprite>();
    registry.Register<MeshRenderer>();
    registry.Register<SpriteRenderer>();
    registry.Register<TextRenderer>();
    registry.Register<Outline>();
    registry.Register<BlobShadow>();
    registry.Register<VirtualCamera>();
    registry.Register<CameraBrain>();
    registry.Register<ImpulseSource>();
    registry.Register<ImpulseListener>();
    // The method's name is plain text beside the pointer; the compiler does not tie them, so
    // renaming the method leaves the text unchanged.
    registry.RegisterHandler(ImpulseSource::StaticClassName, "GenerateImpulse",
                             &ImpulseSource::GenerateImpulse);
}

}  // namespace kiln
