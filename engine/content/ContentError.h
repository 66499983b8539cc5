#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

/// A problem in a content file. The message reads
///   <file>: <object path>: <field>: <problem>
/// e.g. "templates/Ring.json: /Ring/Body: Engine.MeshCollider.mesh: expected a string, got 5".
/// Pieces that do not apply (no object in a settings asset, no field for a broken file) are left out
/// together with their separator.
class ContentError : public std::runtime_error {
public:
    /// `file` is relative to the content root, `objectPath` absolute inside the file ("/Ring/Body"),
    /// `field` is "<TypeName>.<field>" or an object key such as "layer".
    ContentError(std::string file, std::string objectPath, std::string field, std::string problem);

    const std::string& File() const { return _file; }
    const std::string& ObjectPath() const { return _objectPath; }
    const std::string& FieldName() const { return _field; }
    const std::string& Problem() const { return _problem; }

    /// `text` in double quotes, cut to a readable length with "..." (a key or a name in a broken file
    /// may be kilobytes long).
    static std::string Quoted(std::string_view text);

    /// What an exception escaping a load says, as a problem text: its message, except that running out
    /// of memory (which says only "std::bad_alloc") is told as what it means for content.
    static std::string Describe(const std::exception& e);

    static std::string Format(const std::string& file, const std::string& objectPath, const std::string& field,
                              const std::string& problem);

private:
    std::string _file;
    std::string _objectPath;
    std::string _field;
    std::string _problem;
};

} // namespace Engine
