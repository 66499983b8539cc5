/*
 * Owns the audio groups and searches for streams across them. Awake moves the content groups to
 * their lasting place and then secures the two built-in ones, GetGroup makes a missing group on
 * demand, and stream lookups put the same question to the groups in turn through FirstOf or AllOf.
 * Before Awake has claimed the service, the default and music pointers are null.
 */
#include "core/audio/AudioGroupManager.h"

#include "core/boot/ServiceInstance.h"
#include "engine/content/FieldVisitor.h"

#include <string>

namespace Nimbra {

IAudioGroupManager* AudioGroupManager::Instance() { return ServiceInstance<AudioGroupManager>::Get(); }

void AudioGroupManager::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    // The content key is "_groups", although the list it fills is _contentGroups; _groups itself
    // is not read from content.
    v.Field("_groups", _contentGroups);
}

void AudioGroupManager::Awake()
{
    if (!ServiceInstance<AudioGroupManager>::Claim(*this, DuplicateRemoval::DeactivateThenDeferred)) {
        return;
    }
    for (AudioGroup& group : _contentGroups) {
        _groups.push_back(std::make_unique<AudioGroup>(std::move(group)));
    }
    _contentGroups.clear();
    // Comes after the content groups are in place, so a content group with the id "Music" is found
    // with its settings kept, and a new one is made only if none exists.
    _musicGroup = GetGroup(MusicGroupID);
    _defaultGroup = GetGroup(DefaultGroupID);
}

IAudioGroup* AudioGroupManager::GetGroup(std::string_view id)
{
    if (id.empty()) {
        return nullptr;
    }
    // If content lists two groups with the same id, the earlier one is returned.
    for (const auto& group : _groups) {
        if (group->ID() == id) {
            return group.get();
        }
    }
    // Growing the vector moves the unique_ptrs but not the groups, so group pointers handed out
    // earlier stay valid.
    return _groups.emplace_back(std::make_unique<AudioGroup>(std::string(id))).get();
}

template <class Ask>
IAudioStream* AudioGroupManager::FirstOf(Ask ask) const
{
    for (const auto& group : _groups) {
        if (IAudioStream* stream = ask(*group)) {
            return stream;
        }
    }
    return nullptr;
}

template <class Ask>
std::vector<IAudioStream*> AudioGroupManager::AllOf(Ask ask) const
{
    std::vector<IAudioStream*> found;
    for (const auto& group : _groups) {
        if (auto streams = ask(*group)) {
            // Results follow group order, then joining order: streams a and b in the first group
            // and c in the second give a, b, c.
            found.insert(found.end(), streams->begin(), streams->end());
        }
    }
    return found;
}

IAudioStream* AudioGroupManager::GetStream(std::string_view id) const
{
    if (id.empty()) {
        return nullptr;
    }
    return FirstOf([&](const AudioGroup& g) { return g.GetStream(id); });
}

IAudioStream* AudioGroupManager::GetStreamByClip(const std::shared_ptr<Engine::SoundClip>& clip) const
{
    if (!clip) {
        return nullptr;
    }
    return FirstOf([&](const AudioGroup& g) { return g.GetStreamByClip(clip); });
}

IAudioStream* AudioGroupManager::GetStreamByClip(std::string_view clipName) const
{
    if (clipName.empty()) {
        return nullptr;
    }
    return FirstOf([&](const AudioGroup& g) { return g.GetStreamByClip(clipName); });
}

std::vector<IAudioStream*> AudioGroupManager::GetStreams(std::string_view id) const
{
    if (id.empty()) {
        // Unlike the group's own lookup, this one gives the caller an empty vector both for an
        // empty id and for no match.
        return {};
    }
    return AllOf([&](const AudioGroup& g) { return g.GetStreams(id); });
}

std::vector<IAudioStream*> AudioGroupManager::GetStreamsByClip(const std::shared_ptr<Engine::SoundClip>& clip) const
{
    if (!clip) {
        return {};
    }
    return AllOf([&](const AudioGroup& g) { return g.GetStreamsByClip(clip); });
}

std::vector<IAudioStream*> AudioGroupManager::GetStreamsByClip(std::string_view clipName) const
{
    if (clipName.empty()) {
        return {};
    }
    return AllOf([&](const AudioGroup& g) { return g.GetStreamsByClip(clipName); });
}

} // namespace Nimbra
