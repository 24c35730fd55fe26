#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/elements/Element.h"
#include "platform/layouts/LayoutBlueprint.h"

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

// Reads one layout's JSON into a blueprint, checking it (see LayoutLoader.h
// for the format), and builds element trees from blueprints. Throws
// LayoutError; the loader turns that into its result.
class LayoutBuilder {
public:
    // Elements are built recursively: a bound on nesting keeps a hostile or broken
    // file from overflowing the stack. Real layouts are a handful of levels deep.
    static constexpr int MAX_NESTING_DEPTH = 64;

    LayoutBuilder(LayoutLoader& loader, Resources& resources) : mLoader(loader), mResources(resources) {}

    // The blueprint of a layout's "root" element, templates expanded.
    ElementBlueprint Compile(const nlohmann::json& root) const;
    // A tree as the blueprint says: its images are loaded now (a missing one
    // fails) and its references between elements resolved.
    std::unique_ptr<Element> Build(const ElementBlueprint& blueprint);
    std::unique_ptr<Element> Build(const nlohmann::json& root);

private:
    // A blueprint's reference in a tree being built, resolved when the whole
    // tree exists.
    struct Link {
        Element* owner;
        std::string ownerPath;
        std::string key;
        std::string target;
    };

    // `depth` counts templates inside templates, `level` elements inside elements.
    ElementBlueprint CompileElement(const nlohmann::json& node, const std::string& parentPath, int depth,
                                    int level) const;
    nlohmann::json ExpandTemplate(const nlohmann::json& node, const std::string& path) const;
    void CompileGeometry(ElementBlueprint& element, const nlohmann::json& node) const;
    void CompileComponents(ElementBlueprint& element, const nlohmann::json& node) const;
    std::unique_ptr<Element> BuildElement(const ElementBlueprint& blueprint);
    void AddComponents(Element& element, const ElementBlueprint& blueprint);
    void ResolveLinks(Element& root);

    LayoutLoader& mLoader;
    Resources& mResources;
    std::vector<Link> mLinks;
};

}  // namespace platform
