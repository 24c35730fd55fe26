/*
 * Turns layout names or raw JSON text into element trees, reporting each failure as one message in
 * the result. A named load runs in stages, each feeding the next: the file is read and parsed,
 * compiled into a blueprint, then built into a new tree. Parsed documents and blueprints are
 * cached by name, so a repeated load goes straight to building. Parsing given text shares the last
 * two stages but bypasses both caches and the failure handler. Verification and template
 * instantiation are thin layers over the named load.
 */
#include "platform/layouts/LayoutLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "platform/files/Resources.h"
#include "platform/layouts/LayoutBuilder.h"

namespace platform {

namespace {

// Joins the parts into one message and logs it, so each failure should pass through here once.
// With an empty path the middle part drops out: "layouts/A.json: bad", as against "layouts/A.json:
// Main/Title: bad".
LayoutResult Failed(const std::string& fileLabel, const std::string& elementPath, const std::string& what) {
    LayoutResult result;
    result.error = fileLabel + ": " + (elementPath.empty() ? std::string() : elementPath + ": ") + what;
    Game::MyLogger::LogError(nullptr, [&result] { return "Layout failed: " + result.error; });
    return result;
}

}  // namespace

const nlohmann::json& LayoutLoader::Document(const std::string& name) {
    if (const auto it = mDocuments.find(name); it != mDocuments.end()) {
        return it->second;
    }
    const std::string file = FileOf(name);
    const auto text = mResources.ReadText(file);
    if (!text) {
        throw std::runtime_error("cannot read " + mResources.PathOf(file));
    }
    nlohmann::json document = nlohmann::json::parse(*text);  // throws on bad JSON
    if (!document.is_object() || !document.contains("root")) {
        throw std::runtime_error("the file has no \"root\" element");
    }
    // Reached only by a document that parsed and has a root, so a failed file is tried again next
    // time. Map entries stay put when others are added, so the reference holds until the cache is
    // cleared.
    return mDocuments.emplace(name, std::move(document)).first->second;
}

LayoutResult LayoutLoader::Load(const std::string& name) {
    const std::string file = FileOf(name);
    LayoutResult result;
    try {
        auto compiled = mBlueprints.find(name);
        if (compiled == mBlueprints.end()) {
            std::string error;
            auto blueprint = Compile(Document(name), file, error);
            if (blueprint) {
                compiled = mBlueprints.emplace(name, std::move(*blueprint)).first;
            } else {
                // Compile has already logged this message with its file label; passing it to
                // Failed would log it twice and double the prefix. No blueprint is stored, so the
                // next Load compiles again.
                result.error = error;
            }
        }
        if (compiled != mBlueprints.end()) {
            result = BuildFrom(compiled->second, file);
        }
    } catch (const std::exception& exception) {
        result = Failed(file, "", exception.what());
    }
    // The one place where read, compile and build failures of a named layout meet, so the handler
    // hears of each failed Load once.
    if (!result.Ok() && mOnFailure) {
        mOnFailure(result.error);
    }
    return result;
}

LayoutResult LayoutLoader::Parse(std::string_view json, const std::string& fileLabel) {
    try {
        std::string error;
        const auto blueprint = Compile(nlohmann::json::parse(json), fileLabel, error);
        if (!blueprint) {
            LayoutResult result;
            result.error = error;
            return result;
        }
        return BuildFrom(*blueprint, fileLabel);
    } catch (const std::exception& exception) {
        return Failed(fileLabel, "", exception.what());
    }
}

std::optional<ElementBlueprint> LayoutLoader::Compile(const nlohmann::json& document,
                                                      const std::string& fileLabel, std::string& error) {
    const auto fail = [&](const std::string& elementPath, const std::string& what) {
        error = Failed(fileLabel, elementPath, what).error;
        return std::nullopt;
    };
    // Document makes the same check, but text from Parse arrives here without it.
    if (!document.is_object() || !document.contains("root")) {
        return fail("", "the file has no \"root\" element");
    }
    for (const auto& item : document.items()) {
        if (item.key() != "root" && item.key() != "comment") {
            return fail("", "unknown key \"" + item.key() + "\"");
        }
    }
    // LayoutError is itself a std::exception, so it has to be caught first or the element path
    // would be lost from the message.
    try {
        return LayoutBuilder(*this, mResources).Compile(document.at("root"));
    } catch (const LayoutError& layoutError) {
        return fail(layoutError.ElementPath(), layoutError.what());
    } catch (const std::exception& exception) {
        return fail("", exception.what());
    }
}

LayoutResult LayoutLoader::BuildFrom(const ElementBlueprint& blueprint, const std::string& fileLabel) {
    try {
        // The builder collects links between elements while it works, so each tree gets a fresh
        // one with an empty list.
        LayoutBuilder builder(*this, mResources);
        LayoutResult result;
        result.root = builder.Build(blueprint);
        return result;
    } catch (const LayoutError& error) {
        return Failed(fileLabel, error.ElementPath(), error.what());
    } catch (const std::exception& exception) {
        return Failed(fileLabel, "", exception.what());
    }
}

namespace {

// Works on raw JSON that nothing has checked yet, so parts of the wrong type are skipped instead
// of reported. The root counts as depth 1: level 64 is still read, level 65 is not. A sprite used
// twice is listed twice.
void CollectSprites(const nlohmann::json& element, int depth, std::vector<std::string>& sprites) {
    if (!element.is_object() || depth > LayoutBuilder::MAX_NESTING_DEPTH) {
        return;
    }
    if (const auto image = element.find("image"); image != element.end() && image->is_object()) {
        if (const auto sprite = image->find("sprite"); sprite != image->end() && sprite->is_string()) {
            sprites.push_back(sprite->get<std::string>());
        }
    }
    if (const auto children = element.find("children"); children != element.end() && children->is_array()) {
        for (const auto& child : *children) {
            CollectSprites(child, depth + 1, sprites);
        }
    }
}

}  // namespace

std::vector<std::string> LayoutLoader::SpritesNamedIn(const std::string& root, const std::string& name) {
    std::ifstream file(std::filesystem::path(root) / (LAYOUT_FOLDER + name + ".json"));
    // With exceptions turned off, a missing or malformed file gives a discarded value, which is
    // not an object, so the list stays empty.
    const nlohmann::json document = nlohmann::json::parse(file, nullptr, false);
    std::vector<std::string> sprites;
    if (document.is_object() && document.contains("root")) {
        CollectSprites(document["root"], 1, sprites);
    }
    return sprites;
}

std::vector<std::string> LayoutLoader::LayoutNames() {
    std::vector<std::string> names;
    std::error_code error;
    const std::string folder = mResources.PathOf(LAYOUT_FOLDER);
    // The error code overloads keep a missing folder from throwing: the loop is then skipped and
    // the empty list is reported below.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".json") {
            names.push_back(it->path().stem().string());
        }
    }
    if (names.empty()) {
        const LayoutResult none = Failed(LAYOUT_FOLDER, "", "no layout files in " + folder);
        Game::ActionExtension::Run(mOnFailure, none.error);
        return {};
    }
    // Directory order is unspecified; sorting makes the order of checks repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool LayoutLoader::Verify(const std::string& name) {
    mResources.BeginTrial();
    // Load turns exceptions derived from std::exception into a result, so EndTrial still follows.
    // The temporary result, tree included, is destroyed at the end of this statement, before the
    // trial ends.
    const bool built = Load(name).Ok();
    mResources.EndTrial();
    return built;
}

bool LayoutLoader::VerifyAll() {
    const std::vector<std::string> names = LayoutNames();
    bool allBuilt = !names.empty();
    for (const std::string& name : names) {
        // Verify stands on the left so that it still runs after an earlier failure; swapped, the
        // && would skip the remaining files.
        allBuilt = Verify(name) && allBuilt;
    }
    return allBuilt;
}

Element* LayoutLoader::Instantiate(const std::string& templateName, Element& parent) {
    LayoutResult result = Load(templateName);
    if (!result.Ok()) {
        return nullptr;
    }
    // Ownership moves to the parent; the returned pointer only refers to the child.
    return &parent.AddChild(std::move(result.root));
}

}  // namespace platform
