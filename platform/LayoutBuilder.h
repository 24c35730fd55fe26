#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Element.h"

namespace platform {

class LayoutLoader;
class Resources;

// A layout error: where (element path) and what.
class LayoutError : public std::runtime_error {
public:
    LayoutError(const std::string& elementPath, const std::string& what)
        : std::runtime_error(what), mElementPath(elementPath) {}
    const std::string& ElementPath() const { return mElementPath; }

private:
    std::string mElementPath;
};

// Builds one element tree from one layout's JSON (see LayoutLoader.h for the
// format). Throws LayoutError; the loader turns that into its result.
class LayoutBuilder {
public:
    // Elements are built recursively: a bound on nesting keeps a hostile or broken
    // file from overflowing the stack. Real layouts are a handful of levels deep.
    static constexpr int MAX_NESTING_DEPTH = 64;

    LayoutBuilder(LayoutLoader& loader, Resources& resources) : mLoader(loader), mResources(resources) {}

    std::unique_ptr<Element> Build(const nlohmann::json& root);

private:
    // A reference from one element to another by name or path, resolved when
    // the whole tree exists: "group" (a toggle's group, by name anywhere in the
    // file) or "onGraphic", "offGraphic", "textElement", "placeholder" (paths
    // relative to the owner).
    struct Link {
        Element* owner;
        std::string ownerPath;
        std::string key;
        std::string target;
    };

    // `depth` counts templates inside templates, `level` elements inside elements.
    std::unique_ptr<Element> BuildElement(const nlohmann::json& node, const std::string& parentPath,
                                          int depth, int level);
    nlohmann::json ExpandTemplate(const nlohmann::json& node, const std::string& path) const;
    void ApplyGeometry(Element& element, const nlohmann::json& node, const std::string& path) const;
    void AddComponents(Element& element, const nlohmann::json& node, const std::string& path);
    void ResolveLinks(Element& root);

    LayoutLoader& mLoader;
    Resources& mResources;
    std::vector<Link> mLinks;
};

}  // namespace platform
