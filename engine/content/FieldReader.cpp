/*
 * Fills a program's variables from the members of one parsed content object. A Field call looks
 * its name up in the innermost frame of a stack, marks the member as claimed, checks its type and
 * stores it; an absent member leaves the variable as it was. Lists and records push a frame, let
 * the visited code call back into the same reader, and pop it again. Problems are thrown as
 * ContentError with the full field path, except a value outside a FieldRange, which is clamped
 * with a warning. Finish belongs after the last field: it reports members nobody claimed.
 */
#include "engine/content/FieldReader.h"

#include "engine/content/ContentError.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Engine {
namespace {

// A string is the right type with the wrong spelling, so it is quoted as a bad colour; other kinds
// get the usual "expected, got" text.
std::string ColourProblem(const ContentValue& value)
{
    if (value.IsString()) {
        return "bad colour " + ContentError::Quoted(value.AsString()) + ", expected \"#RRGGBB\" or \"#RRGGBBAA\"";
    }
    return FieldReader::Expected("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", value);
}

// A double past the float range has no float value: converting it is undefined, in practice infinity,
// which would poison every sum the game makes with it.
bool FitsFloat(const ContentValue& value)
{
    return value.IsNumber() && std::fabs(value.AsNumber()) <= std::numeric_limits<float>::max();
}

/// A number as a person writes it: 0.2, -3, 256.
std::string NumberText(double number)
{
    // Below 1e15 a whole number fits a long long and prints without a fraction or exponent. The
    // rest takes %g, whose six digits hide float noise: 0.2f widened to double still reads 0.2.
    if (std::trunc(number) == number && std::fabs(number) < 1e15) {
        return std::to_string(static_cast<long long>(number));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", number);
    return text;
}

/// "-1000 to 1000", or "at most 100" for a limit with no lower end.
std::string BoundsText(FieldLimit limit)
{
    // A minimum at the lowest float stands for no lower end, and printing it would only clutter
    // the message.
    if (limit.min <= -std::numeric_limits<float>::max()) {
        return "at most " + NumberText(limit.max);
    }
    return NumberText(limit.min) + " to " + NumberText(limit.max);
}

} // namespace

FieldReader::FieldReader(const ContentValue& object, Site site, std::initializer_list<std::string_view> reserved,
                         ReferenceSink sink)
    : _site(site), _sink(std::move(sink))
{
    Start(object, reserved);
}

FieldReader::FieldReader(const ContentValue& object, Site site, std::initializer_list<std::string_view> reserved,
                         ReferenceTarget target, Scratch& scratch)
    : _site(site), _target(target)
{
    // A scratch already lent stays with the reader that holds it, and this one keeps the scratch
    // it started with. Sharing would mix the frames and claim flags of two readers alive at once.
    if (!scratch.lent) {
        scratch.lent = true;
        _scratch = &scratch;
    }
    Start(object, reserved);
}

FieldReader::~FieldReader()
{
    // Cleared, not freed: the next reader starts from the room this one grew.
    _scratch->frames.clear();
    _scratch->claimed.clear();
    // Handed back last, once it is empty, as Start expects to put its frame at index 0.
    _scratch->lent = false;
}

// Lays down frame 0, the object itself, where paths begin and which Finish checks. A value that is
// not an object gets no claim flags, and lookups in it find nothing.
void FieldReader::Start(const ContentValue& object, std::initializer_list<std::string_view> reserved)
{
    Frame top;
    top.value = &object;
    _scratch->frames.push_back(top);
    if (!object.IsObject()) {
        return;
    }
    const auto& members = object.Members();
    // One flag per member, in member order. Reserved keys are claimed up front because the caller
    // handles them, and Finish would otherwise call them unknown.
    _scratch->claimed.resize(members.size(), 0);
    for (std::size_t i = 0; i < members.size(); ++i) {
        for (std::string_view key : reserved) {
            if (members[i].first == key) {
                _scratch->claimed[i] = 1;
            }
        }
    }
}

// Gives the common wording of type errors, such as "expected an integer, got 5.0".
std::string FieldReader::Expected(std::string_view what, const ContentValue& got)
{
    return "expected " + std::string(what) + ", got " + got.Describe();
}

// Checks all the items before writing the first, so `out` is untouched on failure. The length must
// match exactly, and a number past the float range fails like a wrong type.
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

// Returns the frame and name even when nothing is found, so the caller can still build the path.
// The frame goes by index, not address, because a later push may move the vector.
FieldReader::Found FieldReader::Find(std::string_view name)
{
    const std::size_t index = _scratch->frames.size() - 1;
    const Frame& frame = _scratch->frames[index];
    // Inside a list element the value is the element itself, so whatever name the visitor passes
    // is not looked up.
    if (frame.element != std::string_view::npos) {
        return {frame.value, index, name};
    }
    if (!frame.value->IsObject()) {
        return {nullptr, index, name};
    }
    const auto& members = frame.value->Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].first == name) {
            // The flags of all open frames share one vector, each frame's starting at its
            // `claimed`. With 3 members on top and a record of 2 inside, the record's second
            // member is flag 3 + 1 = 4.
            _scratch->claimed[frame.claimed + i] = 1;
            return {&members[i].second, index, name};
        }
    }
    return {nullptr, index, name};
}

// Opens a record when `element` is npos, otherwise a list element. The frame keeps pointers and
// views, so the value and the name must outlive it.
void FieldReader::PushFrame(const ContentValue& value, const Found& found, std::size_t element)
{
    Frame frame;
    frame.value = &value;
    frame.parent = found.frame;
    frame.name = found.name;
    frame.element = element;
    frame.claimed = _scratch->claimed.size();
    // Element frames get no flags, since Find never searches their members. An object in a list
    // gets its flags from the record frame that RecordField pushes on top.
    if (element == std::string_view::npos && value.IsObject()) {
        _scratch->claimed.resize(frame.claimed + value.Members().size(), 0);
    }
    _scratch->frames.push_back(frame);
}

// Cuts the flags back to where this frame's began, which is right only for the innermost frame.
// After a throw no pop happens, and the destructor clears what is left.
void FieldReader::PopFrame()
{
    _scratch->claimed.resize(_scratch->frames.back().claimed);
    _scratch->frames.pop_back();
}

// Recurses through the parents down to frame 0, so the text comes out from the outermost name
// inwards. For field x in element 2 of list points in type T, it writes "T", ".points" and "[2]",
// and AppendField then adds ".x".
void FieldReader::AppendPath(std::string& out, std::size_t frame) const
{
    if (frame == 0) {
        out += _site.typeName;
        return;
    }
    const Frame& f = _scratch->frames[frame];
    AppendField(out, f.parent, f.name);
    if (f.element != std::string_view::npos) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, f.element).ptr;
        out += '[';
        out.append(digits, end);
        out += ']';
    }
}

void FieldReader::AppendField(std::string& out, std::size_t frame, std::string_view name) const
{
    // The element's path already ends in its index, so adding the name, which is the "[2]" label,
    // would write it twice.
    if (_scratch->frames[frame].element != std::string_view::npos) {
        AppendPath(out, frame);
        return;
    }
    const std::size_t before = out.size();
    AppendPath(out, frame);
    // The dot is added only if the path wrote something: with an empty type name, a top field
    // reads "x", not ".x".
    if (out.size() != before) {
        out += '.';
    }
    out += name;
}

// Builds a new string each time, so readers call it when a problem is to be told or a sink needs
// the path, not on every field.
std::string FieldReader::FieldOf(const Found& found) const
{
    std::string field;
    AppendField(field, found.frame, found.name);
    return field;
}

// Does not return. Callers count on that: the code after a failed check uses the value as if the
// check had passed.
void FieldReader::Fail(const std::string& field, const std::string& problem) const
{
    throw ContentError(std::string(_site.file), std::string(_site.objectPath), field, problem);
}

// Reports the first unclaimed member in file order, which catches misspelt keys. The frame and its
// flags must still be on the stack.
void FieldReader::CheckClaimed(std::size_t frame) const
{
    const Frame& f = _scratch->frames[frame];
    if (!f.value->IsObject()) {
        return;
    }
    const auto& members = f.value->Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!_scratch->claimed[f.claimed + i]) {
            Fail(FieldOf(Found{nullptr, frame, members[i].first}), "unknown field");
        }
    }
}

// Covers the top object alone; nested records are checked as they close. Called before the last
// Field, it would report members that are yet to be read.
void FieldReader::Finish() { CheckClaimed(0); }

void FieldReader::Field(std::string_view name, bool& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (!found.value->IsBool()) {
        Fail(FieldOf(found), Expected("true or false", *found.value));
    }
    value = found.value->AsBool();
}

void FieldReader::Field(std::string_view name, int& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    // A float is refused even when whole, so 5.0 fails. So does an integer past 64 bits, which
    // parsing has turned into a float: 9223372036854775808 is told as 9.22337204e+18.
    if (!found.value->IsInteger()) {
        Fail(FieldOf(found), Expected("an integer", *found.value));
    }
    std::int64_t number = found.value->AsInteger();
    // Compared while still 64 bits wide, since the narrowing below would change a larger number
    // without notice.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        Fail(FieldOf(found), "integer " + std::to_string(number) + " is out of range");
    }
    value = static_cast<int>(number);
}

// Needs a found value. Integers are accepted too, so a file may say 1 for 1.0.
float FieldReader::ReadFloat(const Found& found) const
{
    if (!found.value->IsNumber()) {
        Fail(FieldOf(found), Expected("a number", *found.value));
    }
    if (!FitsFloat(*found.value)) {
        Fail(FieldOf(found), "number " + found.value->Describe() + " is out of range");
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

// Unlike a FieldLimit, a FieldRange does not stop the load: with 0 to 1, a file's 1.5 becomes 1
// and the log says so.
void FieldReader::Field(std::string_view name, float& value, FieldRange range)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    value = ReadFloat(found);
    // Both ends are inside. Crossed bounds let no value pass here: with min 5 and max 2, both 3
    // and 6 become 5.
    if (value >= range.min && value <= range.max) {
        return;
    }
    // Crossed bounds keep the lower one, like the editor's own clamp.
    value = value < range.min ? range.min : std::max(range.min, range.max);
    const auto text = [](float number) { return ContentValue(static_cast<double>(number)).Describe(); };
    Log::Warning(ContentError::Format(std::string(_site.file), std::string(_site.objectPath), FieldOf(found),
                                      found.value->Describe() + " is outside " + text(range.min) + " to " +
                                          text(range.max) + "; using " + text(value)));
}

// Both ends are allowed and NaN is refused. `found` serves only to name the field, so its value
// may be null.
void FieldReader::RequireWithin(const Found& found, double number, FieldLimit limit) const
{
    if (number >= limit.min && number <= limit.max) {
        return;
    }
    Fail(FieldOf(found), NumberText(number) + " is outside the bounds the game runs with: " + BoundsText(limit));
}

void FieldReader::Field(std::string_view name, int& value, FieldLimit limit)
{
    // Read into a copy, so a refused number never reaches `value`. When the member is absent the
    // copy holds the current value, which must then be within the limit too.
    int read = value;
    Field(name, read);
    // Field has left the stack as it was, so the innermost frame is still the one the name belongs
    // to, and no second search is needed.
    RequireWithin(Found{nullptr, _scratch->frames.size() - 1, name}, read, limit);
    value = read;
}

void FieldReader::Field(std::string_view name, float& value, FieldLimit limit)
{
    // As for int, the copy keeps a refused number out and puts an absent field's current value to
    // the same test.
    float read = value;
    Field(name, read);
    RequireWithin(Found{nullptr, _scratch->frames.size() - 1, name}, read, limit);
    value = read;
}

// Checks the curve's values, not its key times. A curve without keys passes, as there is nothing
// to sample.
void FieldReader::Field(std::string_view name, EvalCurve& value, FieldLimit limit)
{
    EvalCurve read = value;
    Field(name, read);
    const Found found{nullptr, _scratch->frames.size() - 1, name};
    const std::vector<EvalCurve::Key>& keys = read.Keys();
    // Between keys a segment may swing past both ends: each is sampled, and the keys themselves.
    constexpr int SamplesPerSegment = 16;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A segment is sampled from its first key up to, but not including, the next, which the
        // following round covers; the last key has no segment and is sampled once. Keys at 0 and 1
        // give 0, 0.0625 and so on to 0.9375, then 1: 17 samples.
        const int samples = i + 1 < keys.size() ? SamplesPerSegment : 1;
        for (int s = 0; s < samples; ++s) {
            const float t = i + 1 < keys.size()
                                ? keys[i].time + (keys[i + 1].time - keys[i].time) * static_cast<float>(s) / SamplesPerSegment
                                : keys[i].time;
            const float v = read.Evaluate(t);
            // Written as a negated "inside" test so that NaN, for which both comparisons are
            // false, is refused as well.
            if (!(v >= limit.min && v <= limit.max)) {
                Fail(FieldOf(found), "takes " + NumberText(v) + " at time " + NumberText(t) +
                                         ", outside the bounds the game runs with: " + BoundsText(limit));
            }
        }
    }
    value = read;
}

// Kept at full double precision, so the float range check does not apply here.
void FieldReader::Field(std::string_view name, double& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (!found.value->IsNumber()) {
        Fail(FieldOf(found), Expected("a number", *found.value));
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
        Fail(FieldOf(found), Expected("a string", *found.value));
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
        Fail(FieldOf(found), Expected("[x, y]", *found.value));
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
        Fail(FieldOf(found), Expected("[x, y, z]", *found.value));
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
        Fail(FieldOf(found), Expected("[x, y, z, w]", *found.value));
    }
    value = Vec4{v[0], v[1], v[2], v[3]};
}

// The file holds three angles in degrees, not the four components, and they are converted on
// reading.
void FieldReader::Field(std::string_view name, Quat& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    float v[3];
    if (!ReadFloats(*found.value, v, 3)) {
        Fail(FieldOf(found), Expected("Euler degrees [x, y, z]", *found.value));
    }
    value = Quat::Euler(Vec3{v[0], v[1], v[2]});
}

void FieldReader::Field(std::string_view name, Rgba& value)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    // Only a string may go to FromHex, as AsString throws on other kinds. An empty result covers
    // both a wrong kind and a bad spelling, and ColourProblem tells them apart.
    std::optional<Rgba> colour = found.value->IsString() ? Rgba::FromHex(found.value->AsString()) : std::nullopt;
    if (!colour) {
        Fail(FieldOf(found), ColourProblem(*found.value));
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
        Fail(FieldOf(found), Expected("an array of layers 0..31", *found.value));
    }
    // Built apart and assigned at the end: the file's layers replace the old set instead of adding
    // to it, and a bad entry leaves the old set alone.
    LayerSet set;
    for (const ContentValue& item : found.value->Items()) {
        if (!item.IsInteger()) {
            Fail(FieldOf(found), Expected("a layer number 0..31", item));
        }
        // Tested before the cast to int, so 4294967296 cannot wrap round to layer 0.
        if (item.AsInteger() < 0 || item.AsInteger() > 31) {
            Fail(FieldOf(found), "layer " + std::to_string(item.AsInteger()) + " is outside 0..31");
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
        Fail(FieldOf(found), Expected("an array of keys [time, value, inTangent, outTangent]", *found.value));
    }
    // Refused by count before a single key is read.
    if (found.value->Items().size() > MaxCurveKeys) {
        Fail(FieldOf(found), "holds " + std::to_string(found.value->Items().size()) + " keys; a curve holds at most " +
                                 std::to_string(MaxCurveKeys));
    }
    EvalCurve curve;
    for (const ContentValue& item : found.value->Items()) {
        // Tangents left out stay zero: [0.5, 1] gives time 0.5, value 1 and two flat tangents.
        float k[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        std::size_t count = item.IsArray() ? item.Items().size() : 0;
        // The count is tested first, because ReadFloats writes that many floats into the four of
        // `k`. An item that is no array counts as 0 and fails here too.
        if (count < 2 || count > 4 || !ReadFloats(item, k, count)) {
            Fail(FieldOf(found), Expected("a key [time, value, inTangent, outTangent]", item));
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
        Fail(FieldOf(found), Expected("an array of keys [time, \"#RRGGBBAA\"]", *found.value));
    }
    ColorGradient gradient;
    for (const ContentValue& item : found.value->Items()) {
        // The order matters: Items is valid only for an array, and the first item exists only once
        // the size is known.
        if (!item.IsArray() || item.Items().size() != 2 || !FitsFloat(item.Items()[0])) {
            Fail(FieldOf(found), Expected("a key [time, \"#RRGGBBAA\"]", item));
        }
        const ContentValue& text = item.Items()[1];
        std::optional<Rgba> colour = text.IsString() ? Rgba::FromHex(text.AsString()) : std::nullopt;
        if (!colour) {
            Fail(FieldOf(found), ColourProblem(text));
        }
        gradient.AddKey(ColorGradient::Key{static_cast<float>(item.Items()[0].AsNumber()), *colour});
    }
    value = gradient;
}

// Names must match exactly, including case. The access object hides the enum's type, so the match
// is passed on as an index.
void FieldReader::EnumField(std::string_view name, EnumAccess& access)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (!found.value->IsString()) {
        Fail(FieldOf(found), Expected(std::string("a name of ") + std::string(access.TypeName()), *found.value));
    }
    const std::string& text = found.value->AsString();
    for (std::size_t i = 0; i < access.Count(); ++i) {
        if (access.NameAt(i) == text) {
            access.Set(i);
            return;
        }
    }
    // The list of names only for the message: a joint's six enum fields read fine every ring.
    std::string known;
    for (std::size_t i = 0; i < access.Count(); ++i) {
        known += (i ? ", " : "") + access.NameAt(i);
    }
    Fail(FieldOf(found), "unknown name " + ContentError::Quoted(text) + " for " + std::string(access.TypeName()) + ", expected one of " +
                          known);
}

void FieldReader::ListField(std::string_view name, ListAccess& access)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (!found.value->IsArray()) {
        Fail(FieldOf(found), Expected("an array", *found.value));
    }
    const auto& items = found.value->Items();
    // Tested before Resize, so an oversized list is refused without making room for it.
    if (items.size() > access.MaxSize()) {
        Fail(FieldOf(found), "holds " + std::to_string(items.size()) + " entries; this list holds at most " +
                                 std::to_string(access.MaxSize()));
    }
    // The list takes the file's length, so entries beyond it are dropped. It is changed in place:
    // if an element fails later, the list has already been resized.
    access.Resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Frames keep a view of this label, so it must last until PopFrame. Brackets and the 20
        // digits of the largest 64-bit index fit in 24 characters.
        char label[24];
        label[0] = '[';
        char* end = std::to_chars(label + 1, label + sizeof label - 1, i).ptr;
        *end++ = ']';
        // With this frame on top, the Field call made for the element gets the item itself, and
        // errors carry its index.
        PushFrame(items[i], found, i);
        access.VisitElement(*this, i, std::string_view(label, static_cast<std::size_t>(end - label)));
        PopFrame();
    }
}

void FieldReader::RecordField(std::string_view name, RecordAccess& access)
{
    Found found = Find(name);
    if (!found.value) {
        return;
    }
    if (!found.value->IsObject()) {
        Fail(FieldOf(found), Expected("an object", *found.value));
    }
    PushFrame(*found.value, found, std::string_view::npos);
    access.VisitFields(*this);
    // Must come between the visit and the pop: earlier, the fields are not yet claimed; later, the
    // flags are gone.
    CheckClaimed(_scratch->frames.size() - 1);
    PopFrame();
}

// Does not look the object up: the path and the slot go to whoever collects references. A null is
// settled at once, even where references are not accepted.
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
        Fail(FieldOf(found), Expected("a path such as \"Child/Grandchild#Type.Name\" or null", *found.value));
    }
    if (_target.add) {
        // Reused from one reference to the next to spare an allocation, so the text is overwritten
        // by the next reference read with this scratch.
        std::string& field = _scratch->text;
        field.clear();
        AppendField(field, found.frame, found.name);
        _target.add(_target.context, found.value->AsString(), slot, field);
        return;
    }
    // With neither a target nor a sink there is nobody to resolve the path.
    if (!_sink) {
        Fail(FieldOf(found), "a settings asset cannot refer to scene objects");
    }
    _sink(found.value->AsString(), slot, FieldOf(found));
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
        Fail(FieldOf(found), Expected(std::string("the path of a ") + std::string(access.Kind()) + " or null", *found.value));
    }
    bool loaded = false;
    try {
        // Loading may read another content file, so the error caught here can belong to that file
        // and not to this field.
        loaded = access.Load(found.value->AsString());
    } catch (const ContentError& e) {
        // A problem of no file in particular (a cycle) stands where the reference does.
        if (!e.File().empty()) {
            // An error that names its file already points to the right place and passes unchanged;
            // one without is told again with this file, object and field.
            throw;
        }
        Fail(FieldOf(found), e.Problem());
    }
    // False means there is no such asset, while a broken one throws.
    if (!loaded) {
        Fail(FieldOf(found), "dangling reference " + ContentError::Quoted(found.value->AsString()) + ": no such " + std::string(access.Kind()));
    }
}

} // namespace Engine
