#include "engine/content/FieldReader.h"

#include "engine/content/ContentError.h"
#include "engine/log/Log.h"

#include <algorithm>

#include <cmath>
#include <limits>

namespace Engine {
namespace {

std::string ColourProblem(const ContentValue& value)
{
    if (value.IsString()) {
        return "bad colour \"" + value.AsString() + "\", expected \"#RRGGBB\" or \"#RRGGBBAA\"";
    }
    return FieldReader::Expected("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", value);
}

// A double past the float range has no float value: converting it is undefined, in practice infinity,
// which would poison every sum the game makes with it.
bool FitsFloat(const ContentValue& value)
{
    return value.IsNumber() && std::fabs(value.AsNumber()) <= std::numeric_limits<float>::max();
}

} // namespace

FieldReader::FieldReader(const ContentValue& object, Site site, std::initializer_list<std::string_view> reserved,
                         ReferenceSink sink)
    : _site(std::move(site)), _sink(std::move(sink))
{
    Frame top;
    top.value = &object;
    if (object.IsObject()) {
        top.claimed.assign(object.Members().size(), false);
        for (std::size_t i = 0; i < object.Members().size(); ++i) {
            for (std::string_view key : reserved) {
                if (object.Members()[i].first == key) {
                    top.claimed[i] = true;
                }
            }
        }
    }
    _frames.push_back(std::move(top));
}

std::string FieldReader::Expected(std::string_view what, const ContentValue& got)
{
    return "expected " + std::string(what) + ", got " + got.Describe();
}

bool FieldReader::ReadFloats(const ContentValue& value, float* out, std::size_t count)
{
    if (!value.IsArray() || value.Items().size() != count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!FitsFloat(value.Items()[i])) {
            return false;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<float>(value.Items()[i].AsNumber());
    }
    return true;
}

FieldReader::Found FieldReader::Find(std::string_view name)
{
    Frame& frame = _frames.back();
    if (frame.element) {
        return {frame.value, {}, frame.path};
    }
    const std::string_view parent = PathOf(frame);
    if (!frame.value->IsObject()) {
        return {nullptr, parent, name};
    }
    const auto& members = frame.value->Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].first == name) {
            frame.claimed[i] = true;
            return {&members[i].second, parent, name};
        }
    }
    return {nullptr, parent, name};
}

void FieldReader::Fail(const std::string& field, const std::string& problem) const
{
    throw ContentError(std::string(_site.file), std::string(_site.objectPath), field, problem);
}

void FieldReader::CheckClaimed(const Frame& frame) const
{
    if (!frame.value->IsObject()) {
        return;
    }
    const auto& members = frame.value->Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!frame.claimed[i]) {
            const std::string_view path = PathOf(frame);
            std::string field = path.empty() ? members[i].first : std::string(path) + "." + members[i].first;
            Fail(field, "unknown field");
        }
    }
}

void FieldReader::Finish() { CheckClaimed(_frames.front()); }

void FieldReader::Field(std::string_view name, bool& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (!found.value->IsBool()) {
        Fail(found.Field(), Expected("true or false", *found.value));
    }
    value = found.value->AsBool();
}

void FieldReader::Field(std::string_view name, int& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (!found.value->IsInteger()) {
        Fail(found.Field(), Expected("an integer", *found.value));
    }
    std::int64_t number = found.value->AsInteger();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        Fail(found.Field(), "integer " + std::to_string(number) + " is out of range");
    }
    value = static_cast<int>(number);
}

float FieldReader::ReadFloat(const Found& found) const
{
    if (!found.value->IsNumber()) {
        Fail(found.Field(), Expected("a number", *found.value));
    }
    if (!FitsFloat(*found.value)) {
        Fail(found.Field(), "number " + found.value->Describe() + " is out of range");
    }
    return static_cast<float>(found.value->AsNumber());
}

void FieldReader::Field(std::string_view name, float& value)
{
    Found found = Find(name);
    if (found.value) {
        value = ReadFloat(found);
    }
}

void FieldReader::Field(std::string_view name, float& value, FieldRange range)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    value = ReadFloat(found);
    if (value >= range.min && value <= range.max) {
        return;
    }
    // Crossed bounds keep the lower one, like the editor's own clamp.
    value = value < range.min ? range.min : std::max(range.min, range.max);
    const auto text = [](float number) { return ContentValue(static_cast<double>(number)).Describe(); };
    Log::Warning(ContentError::Format(std::string(_site.file), std::string(_site.objectPath), found.Field(),
                                      found.value->Describe() + " is outside " + text(range.min) + " to " +
                                          text(range.max) + "; using " + text(value)));
}

void FieldReader::Field(std::string_view name, double& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (!found.value->IsNumber()) {
        Fail(found.Field(), Expected("a number", *found.value));
    }
    value = found.value->AsNumber();
}

void FieldReader::Field(std::string_view name, std::string& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (!found.value->IsString()) {
        Fail(found.Field(), Expected("a string", *found.value));
    }
    value = found.value->AsString();
}

void FieldReader::Field(std::string_view name, Vec2& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    float v[2];
    if (!ReadFloats(*found.value, v, 2)) {
        Fail(found.Field(), Expected("[x, y]", *found.value));
    }
    value = Vec2{v[0], v[1]};
}

void FieldReader::Field(std::string_view name, Vec3& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    float v[3];
    if (!ReadFloats(*found.value, v, 3)) {
        Fail(found.Field(), Expected("[x, y, z]", *found.value));
    }
    value = Vec3{v[0], v[1], v[2]};
}

void FieldReader::Field(std::string_view name, Vec4& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    float v[4];
    if (!ReadFloats(*found.value, v, 4)) {
        Fail(found.Field(), Expected("[x, y, z, w]", *found.value));
    }
    value = Vec4{v[0], v[1], v[2], v[3]};
}

void FieldReader::Field(std::string_view name, Quat& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    float v[3];
    if (!ReadFloats(*found.value, v, 3)) {
        Fail(found.Field(), Expected("Euler degrees [x, y, z]", *found.value));
    }
    value = Quat::Euler(Vec3{v[0], v[1], v[2]});
}

void FieldReader::Field(std::string_view name, Rgba& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    std::optional<Rgba> colour = found.value->IsString() ? Rgba::FromHex(found.value->AsString()) : std::nullopt;
    if (!colour) {
        Fail(found.Field(), ColourProblem(*found.value));
    }
    value = *colour;
}

void FieldReader::Field(std::string_view name, LayerSet& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (!found.value->IsArray()) {
        Fail(found.Field(), Expected("an array of layers 0..31", *found.value));
    }
    LayerSet set;
    for (const ContentValue& item : found.value->Items()) {
        if (!item.IsInteger()) {
            Fail(found.Field(), Expected("a layer number 0..31", item));
        }
        if (item.AsInteger() < 0 || item.AsInteger() > 31) {
            Fail(found.Field(), "layer " + std::to_string(item.AsInteger()) + " is outside 0..31");
        }
        set = set.With(static_cast<int>(item.AsInteger()));
    }
    value = set;
}

void FieldReader::Field(std::string_view name, EvalCurve& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (!found.value->IsArray()) {
        Fail(found.Field(), Expected("an array of keys [time, value, inTangent, outTangent]", *found.value));
    }
    EvalCurve curve;
    for (const ContentValue& item : found.value->Items()) {
        float k[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        std::size_t count = item.IsArray() ? item.Items().size() : 0;
        if (count < 2 || count > 4 || !ReadFloats(item, k, count)) {
            Fail(found.Field(), Expected("a key [time, value, inTangent, outTangent]", item));
        }
        curve.AddKey(EvalCurve::Key{k[0], k[1], k[2], k[3]});
    }
    value = curve;
}

void FieldReader::Field(std::string_view name, ColorGradient& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (!found.value->IsArray()) {
        Fail(found.Field(), Expected("an array of keys [time, \"#RRGGBBAA\"]", *found.value));
    }
    ColorGradient gradient;
    for (const ContentValue& item : found.value->Items()) {
        if (!item.IsArray() || item.Items().size() != 2 || !FitsFloat(item.Items()[0])) {
            Fail(found.Field(), Expected("a key [time, \"#RRGGBBAA\"]", item));
        }
        const ContentValue& text = item.Items()[1];
        std::optional<Rgba> colour = text.IsString() ? Rgba::FromHex(text.AsString()) : std::nullopt;
        if (!colour) {
            Fail(found.Field(), ColourProblem(text));
        }
        gradient.AddKey(ColorGradient::Key{static_cast<float>(item.Items()[0].AsNumber()), *colour});
    }
    value = gradient;
}

void FieldReader::EnumField(std::string_view name, EnumAccess& access)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (!found.value->IsString()) {
        Fail(found.Field(), Expected(std::string("a name of ") + std::string(access.TypeName()), *found.value));
    }
    const std::string& text = found.value->AsString();
    std::string known;
    for (std::size_t i = 0; i < access.Count(); ++i) {
        if (access.NameAt(i) == text) {
            access.Set(i);
            return;
        }
        known += (i ? ", " : "") + access.NameAt(i);
    }
    Fail(found.Field(), "unknown name \"" + text + "\" for " + std::string(access.TypeName()) + ", expected one of " +
                          known);
}

void FieldReader::ListField(std::string_view name, ListAccess& access)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    // Taken now: the frames pushed below may move the one `found` looks into.
    const std::string field = found.Field();
    if (!found.value->IsArray()) {
        Fail(field, Expected("an array", *found.value));
    }
    const auto& items = found.value->Items();
    access.Resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        Frame element;
        element.value = &items[i];
        element.path = field + "[" + std::to_string(i) + "]";
        element.element = true;
        _frames.push_back(std::move(element));
        access.VisitElement(*this, i, "[" + std::to_string(i) + "]");
        _frames.pop_back();
    }
}

void FieldReader::RecordField(std::string_view name, RecordAccess& access)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (!found.value->IsObject()) {
        Fail(found.Field(), Expected("an object", *found.value));
    }
    Frame record;
    record.value = found.value;
    record.path = found.Field();
    record.claimed.assign(found.value->Members().size(), false);
    _frames.push_back(std::move(record));
    access.VisitFields(*this);
    CheckClaimed(_frames.back());
    _frames.pop_back();
}

void FieldReader::ReferenceField(std::string_view name, const ReferenceSlot& slot)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (found.value->IsNull()) {
        slot.clear(slot.handle);
        return;
    }
    if (!found.value->IsString()) {
        Fail(found.Field(), Expected("a path such as \"Child/Grandchild#Type.Name\" or null", *found.value));
    }
    if (!_sink) {
        Fail(found.Field(), "a settings asset cannot refer to scene objects");
    }
    _sink(found.value->AsString(), slot, found.Field());
}

void FieldReader::AssetField(std::string_view name, AssetAccess& access)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (found.value->IsNull()) {
        access.Clear();
        return;
    }
    if (!found.value->IsString()) {
        Fail(found.Field(), Expected(std::string("the path of a ") + std::string(access.Kind()) + " or null", *found.value));
    }
    if (!access.Load(found.value->AsString())) {
        Fail(found.Field(), "dangling reference \"" + found.value->AsString() + "\": no such " + std::string(access.Kind()));
    }
}

} // namespace Engine
