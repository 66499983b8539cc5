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
private:
    // One JSON object being read (the entry, or a nested record), or one list element. Its dotted path
    // is not kept: it is put together from the frames only when a message or a reference needs it.
    struct Frame {
        const ContentValue* value = nullptr;
        /// The frame the field was read from (the top frame has none).
        std::size_t parent = 0;
        /// The field's name in the parent; a view that lives as long as the frame (the visit's argument).
        std::string_view name;
        /// The index of a list element; npos for an object frame.
        std::size_t element = std::string_view::npos;
        /// Where this frame's claimed marks start in the shared list.
        std::size_t claimed = 0;
    };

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

    /// The same without std::function or strings, for builders that read thousands of components: `add`
    /// gets `context` back; `path` and the dotted `field` are views valid during the call only.
    struct ReferenceTarget {
        void* context = nullptr;
        void (*add)(void* context, std::string_view path, const ReferenceSlot& slot, std::string_view field) = nullptr;
    };

    /// The lists a reader works in. A builder keeps one and lends it to each reader in turn, so reading
    /// a component allocates nothing once the lists have grown; a reader that finds it lent out already
    /// (a Fields function that reads content itself) works in lists of its own.
    class Scratch {
    private:
        friend class FieldReader;
        std::vector<Frame> frames;
        std::vector<unsigned char> claimed;
        std::string text;
        bool lent = false;
    };

    /// `reserved` keys belong to the entry itself ("type", "enabled") and are no fields. Without a sink,
    /// references are refused (settings assets live outside any scene).
    FieldReader(const ContentValue& object, Site site, std::initializer_list<std::string_view> reserved,
                ReferenceSink sink = {});
    /// Reads in `scratch` (when free) and hands references to `target`.
    FieldReader(const ContentValue& object, Site site, std::initializer_list<std::string_view> reserved,
                ReferenceTarget target, Scratch& scratch);
    ~FieldReader() override;
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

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
    void Field(std::string_view name, int& value, FieldLimit limit) override;
    void Field(std::string_view name, float& value, FieldLimit limit) override;
    void Field(std::string_view name, EvalCurve& value, FieldLimit limit) override;

    /// The most keys a curve holds: every key is sorted in as it is read.
    static constexpr std::size_t MaxCurveKeys = 256;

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
    /// A field's value and the frame it was looked up in; the dotted field path is put together only
    /// when asked for (an error, a reference): a pool instantiating rings reads thousands of fine fields.
    struct Found {
        const ContentValue* value = nullptr;
        std::size_t frame = 0;
        std::string_view name;
    };

    void Start(const ContentValue& object, std::initializer_list<std::string_view> reserved);
    /// The value for `name` in the current frame, marked as claimed; null value when absent.
    Found Find(std::string_view name);
    void PushFrame(const ContentValue& value, const Found& found, std::size_t element);
    void PopFrame();
    /// Appends the path the fields of `frame` are prefixed with ("Game.X.spring", "Game.X.list[2]").
    void AppendPath(std::string& out, std::size_t frame) const;
    /// Appends the dotted path of field `name` in `frame`; a list element's value is the element itself.
    void AppendField(std::string& out, std::size_t frame, std::string_view name) const;
    std::string FieldOf(const Found& found) const;
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;
    /// ContentError unless `number` lies within `limit`.
    void RequireWithin(const Found& found, double number, FieldLimit limit) const;
    /// The number `found` holds as a float; ContentError when it is none or does not fit.
    float ReadFloat(const Found& found) const;
    void CheckClaimed(std::size_t frame) const;

    Site _site;
    ReferenceSink _sink;
    ReferenceTarget _target;
    Scratch _own;
    Scratch* _scratch = &_own;
};

} // namespace Engine
