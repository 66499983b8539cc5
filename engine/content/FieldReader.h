#pragma once

#include "engine/content/ContentValue.h"
#include "engine/content/FieldVisitor.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Sets fields from one JSON object of a content file: a component entry or a settings asset. A field
/// the object leaves out keeps the value it had; a key no field claims is an error (see Finish).
class FieldReader final : public FieldVisitor {
public:
    /// Where the object sits, for messages. `typeName` prefixes every field ("Game.X._speed"). Views:
    /// the texts must outlive the reader (they do wherever a reader lives in one scope, as everywhere).
    struct Site {
        std::string_view file;
        std::string_view objectPath;
        std::string_view typeName;
    };

    /// Called for each non-null reference; the caller resolves `path` once the whole tree is built.
    using ReferenceSink =
        std::function<void(const std::string& path, const ReferenceSlot& slot, const std::string& field)>;

    /// `reserved` keys belong to the entry itself ("type", "enabled") and are no fields. Without a sink,
    /// references are refused (settings assets live outside any scene).
    FieldReader(const ContentValue& object, Site site, std::initializer_list<std::string_view> reserved,
                ReferenceSink sink = {});

    /// Throws ContentError for the first key of the object that no field claimed.
    void Finish();

    using FieldVisitor::Field;
    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, double& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Vec2& value) override;
    void Field(std::string_view name, Vec3& value) override;
    void Field(std::string_view name, Vec4& value) override;
    void Field(std::string_view name, Quat& value) override;
    void Field(std::string_view name, Rgba& value) override;
    void Field(std::string_view name, LayerSet& value) override;
    void Field(std::string_view name, EvalCurve& value) override;
    void Field(std::string_view name, ColorGradient& value) override;
    void Field(std::string_view name, float& value, FieldRange range) override;

    /// Readers shared with the object-entry keys (position, rotation, layer...).
    static bool ReadFloats(const ContentValue& value, float* out, std::size_t count);
    static std::string Expected(std::string_view what, const ContentValue& got);

protected:
    void EnumField(std::string_view name, EnumAccess& access) override;
    void ListField(std::string_view name, ListAccess& access) override;
    void RecordField(std::string_view name, RecordAccess& access) override;
    void ReferenceField(std::string_view name, const ReferenceSlot& slot) override;
    void AssetField(std::string_view name, AssetAccess& access) override;

private:
    // One JSON object being read (the entry, or a nested record), or one list element.
    struct Frame {
        const ContentValue* value = nullptr;
        /// Empty for the top frame, whose fields take the site's type name in front.
        std::string path;
        bool element = false;
        std::vector<bool> claimed;
    };
    /// A field's value and where it sits. The dotted field path is put together only when asked for
    /// (an error, a nested frame): a pool instantiating rings reads thousands of fields that are fine.
    /// `parent` and `name` look into the current frame: read Field() before pushing another.
    struct Found {
        const ContentValue* value = nullptr;
        std::string_view parent;
        std::string_view name;
        std::string Field() const
        {
            return parent.empty() ? std::string(name) : std::string(parent) + "." + std::string(name);
        }
    };

    /// The value for `name` in the current frame, marked as claimed; null value when absent.
    Found Find(std::string_view name);
    /// What the fields of `frame` are prefixed with.
    std::string_view PathOf(const Frame& frame) const { return &frame == &_frames.front() ? _site.typeName : frame.path; }
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;
    /// The number `found` holds as a float; ContentError when it is none or does not fit.
    float ReadFloat(const Found& found) const;
    void CheckClaimed(const Frame& frame) const;

    Site _site;
    ReferenceSink _sink;
    std::vector<Frame> _frames;
};

} // namespace Engine
