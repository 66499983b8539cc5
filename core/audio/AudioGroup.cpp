/*
 * Keeps an ordered list of stream handles and answers lookups by id, by clip object or by clip
 * name. The lookups run through First or All, which pass over handles whose stream is gone.
 * Membership has two sides, since a stream also knows its group, so the destructor has to tell the
 * streams that the group is going.
 */
#include "core/audio/AudioGroup.h"

#include "core/audio/AudioStream.h"
#include "engine/audio/SoundClip.h"
#include "engine/content/FieldVisitor.h"

#include <algorithm>
#include <utility>

namespace Nimbra {
namespace {

// A stream without a clip matches no name. The local shared_ptr keeps the clip alive during the
// comparison.
bool ClipNamed(const IAudioStream& stream, std::string_view name)
{
    const std::shared_ptr<Engine::SoundClip> clip = stream.Clip();
    return clip && clip->Name() == name;
}

} // namespace

AudioGroup::AudioGroup(std::string id) : _id(std::move(id)) {}

AudioGroup::~AudioGroup()
{
    // Walks a copy, so that a stream leaving through Remove during ForgetGroup cannot invalidate
    // the loop's iterators.
    const auto streams = _streams;
    for (const auto& handle : streams) {
        // The cast gives null both for a stream that is already gone and for another kind of
        // IAudioStream; either is skipped.
        if (auto* stream = dynamic_cast<AudioStream*>(handle.Get())) {
            stream->ForgetGroup(*this);
        }
    }
}

// The new group's list starts empty: streams point at the group they joined, and moving does not
// update those pointers.
AudioGroup::AudioGroup(AudioGroup&& other) noexcept : _id(std::move(other._id)), _settings(std::move(other._settings)) {}

AudioGroup& AudioGroup::operator=(AudioGroup&& other) noexcept
{
    if (this != &other) {
        _id = std::move(other._id);
        _settings = std::move(other._settings);
    }
    return *this;
}

void AudioGroup::Fields(Engine::FieldVisitor& v)
{
    v.Field("_id", _id);
    v.Field("_settings", _settings);
}

void AudioGroup::Add(IAudioStream& stream)
{
    auto* owner = dynamic_cast<const Engine::Object*>(&stream);
    // The handle gets the stream's Engine::Object side as well, whose id Remove later matches.
    // Nothing checks for duplicates, so a stream added twice is listed twice and needs two
    // removals.
    _streams.emplace_back(&stream, owner);
}

bool AudioGroup::Remove(IAudioStream& stream)
{
    // By identity, so a stream on its way out (its handles already read as gone) can still leave.
    const auto* owner = dynamic_cast<const Engine::Object*>(&stream);
    if (!owner) {
        return false;
    }
    auto it = std::find_if(_streams.begin(), _streams.end(), [&](const auto& h) { return h.Id() == owner->Id(); });
    if (it == _streams.end()) {
        return false;
    }
    _streams.erase(it);
    return true;
}

std::vector<IAudioStream*> AudioGroup::Streams() const
{
    return All([](const IAudioStream&) { return true; });
}

template <class Match>
IAudioStream* AudioGroup::First(Match match) const
{
    for (const auto& handle : _streams) {
        // The null test comes first, so match is not called on a stream that is gone.
        if (IAudioStream* stream = handle.Get(); stream && match(*stream)) {
            return stream;
        }
    }
    return nullptr;
}

template <class Match>
std::vector<IAudioStream*> AudioGroup::All(Match match) const
{
    std::vector<IAudioStream*> found;
    for (const auto& handle : _streams) {
        if (IAudioStream* stream = handle.Get(); stream && match(*stream)) {
            found.push_back(stream);
        }
    }
    return found;
}

IAudioStream* AudioGroup::GetStream(std::string_view id) const
{
    // Without this check an empty id would match a stream whose own id is empty.
    if (id.empty()) {
        return nullptr;
    }
    return First([&](const IAudioStream& s) { return s.ID() == id; });
}

IAudioStream* AudioGroup::GetStreamByClip(const std::shared_ptr<Engine::SoundClip>& clip) const
{
    if (!clip) {
        return nullptr;
    }
    // Compares the clip objects themselves, so two clips that merely share a name do not match
    // here.
    return First([&](const IAudioStream& s) { return s.Clip() == clip; });
}

IAudioStream* AudioGroup::GetStreamByClip(std::string_view clipName) const
{
    if (clipName.empty()) {
        return nullptr;
    }
    return First([&](const IAudioStream& s) { return ClipNamed(s, clipName); });
}

std::optional<std::vector<IAudioStream*>> AudioGroup::GetStreams(std::string_view id) const
{
    if (id.empty()) {
        // No value means there was nothing to search for; an empty vector means the search ran and
        // found no stream.
        return std::nullopt;
    }
    return All([&](const IAudioStream& s) { return s.ID() == id; });
}

std::optional<std::vector<IAudioStream*>> AudioGroup::GetStreamsByClip(const std::shared_ptr<Engine::SoundClip>& clip) const
{
    if (!clip) {
        return std::nullopt;
    }
    return All([&](const IAudioStream& s) { return s.Clip() == clip; });
}

std::optional<std::vector<IAudioStream*>> AudioGroup::GetStreamsByClip(std::string_view clipName) const
{
    if (clipName.empty()) {
        return std::nullopt;
    }
    return All([&](const IAudioStream& s) { return ClipNamed(s, clipName); });
}

} // namespace Nimbra
