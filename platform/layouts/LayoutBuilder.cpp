/*
 * Turns layout JSON into element trees in two stages. Compile expands templates, checks keys,
 * types and ranges, and gives a blueprint that needs no more JSON; Build creates the elements and
 * components from it and loads the sprites. Links between elements are only queued in mLinks while
 * the tree grows, and ResolveLinks connects them once the tree is whole, because a target may be
 * built after its owner. A mistake in either stage throws LayoutError with the path of the element
 * at fault, so a caller gets a complete tree or none.
 */
#include "platform/layouts/LayoutBuilder.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "platform/elements/Image.h"
#include "platform/elements/InputBlocker.h"
#include "platform/files/Resources.h"
#include "platform/input/PointerHandlers.h"
#include "platform/layouts/LayoutLoader.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollArea.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextInput.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"

namespace platform {

using nlohmann::json;

namespace {

// Counts template expansions on the way from the root down to one element, not in the whole file:
// 16 in a row are accepted and the 17th is refused, while siblings do not add to each other.
constexpr int MAX_TEMPLATE_DEPTH = 16;

// CompileElement refuses a key that is not listed here, so a new element key must be added here as
// well as read. A new component key belongs in the set below too.
const std::set<std::string, std::less<>> ELEMENT_KEYS{
    "name",       "active",   "position",    "size",       "stretch",         "scale",
    "rotation",   "opacity",  "tint",        "properties", "image",           "text",
    "button",     "toggle",   "toggleGroup", "textInput",  "pointerHandlers", "inputBlocker",
    "scrollArea", "template", "comment",     "children"};
// The keys whose objects MergeInto combines field by field. A component left out of this set would
// be replaced whole when an element overrides its template.
const std::set<std::string, std::less<>> COMPONENT_KEYS{"image",           "text",         "button",
                                                        "toggle",          "toggleGroup",  "textInput",
                                                        "pointerHandlers", "inputBlocker", "scrollArea"};

// Longer than any text a player types into one field.
constexpr double MAX_CHARACTER_LIMIT = 10000.0;

// A JSON number as a float; none when it is beyond float range (converting it
// would be undefined).
std::optional<float> FloatOf(const json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const auto number = value.get<double>();
    // Written as a negated <= so that NaN, which fails any comparison, is refused along with
    // values that are too large.
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}

// Reads the fields of one JSON object, checking types and refusing unknown keys.
class Fields {
public:
    // The JSON object is kept by reference and must outlive the reader. The type check stands in
    // the body because Fail uses mPath and mWhat, which are set by then.
    Fields(const json& object, std::string path, std::string what)
        : mObject(object), mPath(std::move(path)), mWhat(std::move(what)) {
        if (!object.is_object()) {
            Fail("must be an object");
        }
    }

    // A "comment" key is accepted in each object checked here without being listed.
    void OnlyKeys(std::initializer_list<std::string_view> allowed) const {
        for (const auto& item : mObject.items()) {
            bool known = item.key() == "comment";
            for (const std::string_view key : allowed) {
                known = known || item.key() == key;
            }
            if (!known) {
                Fail("unknown key \"" + item.key() + "\"");
            }
        }
    }

    bool Has(const char* key) const { return mObject.contains(key); }

    // The fallback stands in only for a missing key. A key that is present with the wrong type,
    // null included, fails; the other readers below keep the same rule.
    std::string String(const char* key, const std::string& fallback = {}) const {
        if (!Has(key)) {
            return fallback;
        }
        const json& value = mObject.at(key);
        if (!value.is_string()) {
            Fail(std::string("\"") + key + "\" must be a string");
        }
        return value.get<std::string>();
    }
    float Number(const char* key, float fallback) const {
        if (!Has(key)) {
            return fallback;
        }
        const auto number = FloatOf(mObject.at(key));
        if (!number) {
            Fail(std::string("\"") + key + "\" must be a number within float range");
        }
        return *number;
    }
    bool Bool(const char* key, bool fallback) const {
        if (!Has(key)) {
            return fallback;
        }
        const json& value = mObject.at(key);
        if (!value.is_boolean()) {
            Fail(std::string("\"") + key + "\" must be true or false");
        }
        return value.get<bool>();
    }
    Vector2 Pair(const char* key, Vector2 fallback) const {
        if (!Has(key)) {
            return fallback;
        }
        const json& value = mObject.at(key);
        const bool pair = value.is_array() && value.size() == 2;
        // The elements are read only when the array has exactly two, since indexing a constant
        // array past its end is undefined. A wrong shape and a bad number then both end in the one
        // check below.
        const auto x = pair ? FloatOf(value[0]) : std::nullopt;
        const auto y = pair ? FloatOf(value[1]) : std::nullopt;
        if (!x || !y) {
            Fail(std::string("\"") + key + "\" must be an array of two numbers");
        }
        return {*x, *y};
    }
    Color ColorValue(const char* key, const Color& fallback) const {
        if (!Has(key)) {
            return fallback;
        }
        const std::string text = String(key);
        const auto color = Color::Parse(text);
        if (!color) {
            Fail(std::string("\"") + key + "\": unknown colour \"" + text + "\"");
        }
        return *color;
    }
    // Matches the text exactly, case included, against the listed names. No return is needed after
    // the loop because Fail does not come back.
    template <class E, std::size_t N>
    E Choice(const char* key, E fallback, const std::array<std::pair<const char*, E>, N>& choices) const {
        if (!Has(key)) {
            return fallback;
        }
        const std::string text = String(key);
        for (const auto& [name, value] : choices) {
            if (text == name) {
                return value;
            }
        }
        Fail(std::string("\"") + key + "\": unknown value \"" + text + "\"");
    }

    // Marked noreturn because the readers count on it: Number, Pair and ColorValue read their
    // optional straight after the check that calls it.
    [[noreturn]] void Fail(const std::string& message) const {
        throw LayoutError(mPath, mWhat.empty() ? message : mWhat + ": " + message);
    }

private:
    const json& mObject;
    std::string mPath;
    std::string mWhat;
};

// Lays an element's own keys over a copy of its template. Children are appended, components are
// merged by field, and anything else replaces the template's value. With template children [A, B]
// and own children [C] the result is [A, B, C].
void MergeInto(json& base, const json& overrides) {
    for (const auto& item : overrides.items()) {
        const std::string& key = item.key();
        if (key == "template") {
            // The template's root may name a further template, and that key must survive for the
            // next expansion. Copying this one over it would expand the same template again until
            // the depth limit.
            continue;
        }
        if (key == "children" && base.contains("children") && base["children"].is_array() &&
            item.value().is_array()) {
            for (const json& child : item.value()) {
                base["children"].push_back(child);
            }
        } else if (COMPONENT_KEYS.contains(key) && base.contains(key) && base[key].is_object() &&
                   item.value().is_object()) {
            // The merge goes one level deep: a template text of {fontSize 20, bold true} under an
            // override of {fontSize 30} gives {fontSize 30, bold true}.
            base[key].update(item.value());
        } else {
            // "properties" also lands here, so an element that gives its own properties drops the
            // whole set of its template.
            base[key] = item.value();
        }
    }
}

// Strings are taken as they are because dump() would put quotes around them; a number or boolean
// becomes its JSON text, such as 3 or true.
std::string ScalarText(const json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

std::unique_ptr<Element> LayoutBuilder::Build(const json& root) {
    return Build(Compile(root));
}

std::unique_ptr<Element> LayoutBuilder::Build(const ElementBlueprint& blueprint) {
    // The list keeps plain pointers to the elements of the last build, finished or failed, so it
    // must be emptied before a new tree is begun.
    mLinks.clear();
    std::unique_ptr<Element> tree = BuildElement(blueprint);
    ResolveLinks(*tree);
    return tree;
}

ElementBlueprint LayoutBuilder::Compile(const json& root) const {
    // An empty parent path marks the root, whose path is then its name alone.
    return CompileElement(root, std::string(), 0, 0);
}

// Gives the template's root with the element's own keys merged over it. The merge works on a local
// value, so the loader's document is left as it was.
json LayoutBuilder::ExpandTemplate(const json& node, const std::string& path) const {
    const json& name = node.at("template");
    if (!name.is_string()) {
        throw LayoutError(path, "\"template\" must be a string");
    }
    json expanded;
    try {
        expanded = mLoader.Document(name.get<std::string>()).at("root");
    } catch (const LayoutError&) {
        throw;
    } catch (const std::exception& exception) {
        throw LayoutError(path, "template \"" + name.get<std::string>() + "\": " + exception.what());
    }
    MergeInto(expanded, node);
    return expanded;
}

// Compiles one element and, through itself, its subtree. `depth` counts template expansions and
// `level` counts nesting in the tree; both are bounded, so a template that contains itself ends in
// an error instead of endless recursion.
ElementBlueprint LayoutBuilder::CompileElement(const json& node, const std::string& parentPath, int depth,
                                               int level) const {
    // The name has not been read yet, so errors up to that point carry this placeholder path.
    const std::string here = parentPath.empty() ? std::string("(root)") : parentPath + "/(unnamed)";
    if (level >= MAX_NESTING_DEPTH) {
        throw LayoutError(here, "elements nested more than " + std::to_string(MAX_NESTING_DEPTH) + " deep");
    }
    if (!node.is_object()) {
        throw LayoutError(here, "an element must be an object");
    }
    if (node.contains("template")) {
        if (depth >= MAX_TEMPLATE_DEPTH) {
            throw LayoutError(here, "templates nested too deep (does a template contain itself?)");
        }
        // The merged element takes the place of the one that used the template, so the level stays
        // the same and only the depth grows. If the result names a template again, the next call
        // expands that one.
        return CompileElement(ExpandTemplate(node, here), parentPath, depth + 1, level);
    }
    const Fields fields(node, here, "");
    ElementBlueprint element;
    element.name = fields.String("name");
    // The slash joins names into paths, so a name holding one could not be told apart from two
    // nested elements.
    if (element.name.empty() || element.name.find('/') != std::string::npos) {
        fields.Fail("\"name\" must be a non-empty text without '/'");
    }
    element.path = parentPath.empty() ? element.name : parentPath + "/" + element.name;
    // Unknown keys are looked for only now, when the real path is known, so the message can point
    // to the element by name.
    for (const auto& item : node.items()) {
        if (!ELEMENT_KEYS.contains(item.key())) {
            throw LayoutError(element.path, "unknown key \"" + item.key() + "\"");
        }
    }
    CompileGeometry(element, node);
    CompileComponents(element, node);
    if (node.contains("children")) {
        const json& children = node.at("children");
        if (!children.is_array()) {
            throw LayoutError(element.path, "\"children\" must be an array");
        }
        for (const json& child : children) {
            // The depth is handed on without a reset; otherwise a template holding itself among
            // its children would start from zero at each level and escape the template limit.
            element.children.push_back(CompileElement(child, element.path, depth, level + 1));
        }
    }
    // A new reader is made because the first one still carries the placeholder path.
    element.active = Fields(node, element.path, "").Bool("active", true);
    return element;
}

void LayoutBuilder::CompileGeometry(ElementBlueprint& element, const json& node) const {
    const Fields fields(node, element.path, "");
    element.position = fields.Pair("position", {0.0f, 0.0f});
    // A missing size stays unset rather than zero, so that BuildElement can keep the element's own
    // default.
    if (fields.Has("size")) {
        element.size = fields.Pair("size", {});
    }
    element.stretch = fields.Bool("stretch", false);
    element.scale = fields.Number("scale", 1.0f);
    element.opacity = fields.Number("opacity", 1.0f);
    element.tint = fields.ColorValue("tint", Color{});
    if (node.contains("rotation")) {
        const json& rotation = node.at("rotation");
        const bool triple = rotation.is_array() && rotation.size() == 3;
        const auto x = triple ? FloatOf(rotation[0]) : std::nullopt;
        const auto y = triple ? FloatOf(rotation[1]) : std::nullopt;
        // A single number is read as z, and a list of three gives all the axes. So 45 sets
        // rotationZ, [0, 0, 90] sets rotation, and [1, 2] yields no number and fails.
        const auto z = triple ? FloatOf(rotation[2]) : FloatOf(rotation);
        if (!triple && z) {
            element.rotationZ = *z;
        } else if (x && y && z) {
            element.rotation = Rotation{*x, *y, *z};
        } else {
            fields.Fail("\"rotation\" must be a number (z) or an array [x, y, z]");
        }
    }
    if (node.contains("properties")) {
        const json& properties = node.at("properties");
        if (!properties.is_object()) {
            fields.Fail("\"properties\" must be an object");
        }
        for (const auto& item : properties.items()) {
            // JSON null counts as a primitive, so it has to be refused separately.
            if (!item.value().is_primitive() || item.value().is_null()) {
                fields.Fail("property \"" + item.key() + "\" must be a text, number or true/false");
            }
            element.properties.emplace_back(item.key(), ScalarText(item.value()));
        }
    }
}

// The presence of a key, even with an empty object, is what asks for the component; its fields
// then take their defaults. References to other elements are only noted in element.links, as
// nothing exists yet to point to.
void LayoutBuilder::CompileComponents(ElementBlueprint& element, const json& node) const {
    const std::string& path = element.path;
    if (node.contains("image")) {
        const Fields f(node.at("image"), path, "image");
        f.OnlyKeys({"sprite", "color", "nativeSize"});
        ElementBlueprint::ImageSpec& image = element.image.emplace(ElementBlueprint::ImageSpec{});
        if (f.Has("sprite")) {
            image.sprite = f.String("sprite");
        }
        image.color = f.ColorValue("color", Color{});
        image.nativeSize = f.Bool("nativeSize", false);
    }
    if (node.contains("text")) {
        const Fields f(node.at("text"), path, "text");
        f.OnlyKeys({"text", "fontSize", "color", "bold", "wrap", "align", "valign", "rich", "fit"});
        ElementBlueprint::TextSpec& text = element.text.emplace(ElementBlueprint::TextSpec{});
        text.rich = f.Bool("rich", true);
        text.text = f.String("text");
        text.fontSize = f.Number("fontSize", Text::DEFAULT_FONT_SIZE);
        text.color = f.ColorValue("color", Color{});
        text.bold = f.Bool("bold", false);
        text.wrap = f.Bool("wrap", true);
        constexpr std::array<std::pair<const char*, HorizontalAlign>, 3> H{
            {{"left", HorizontalAlign::Left},
             {"center", HorizontalAlign::Center},
             {"right", HorizontalAlign::Right}}};
        constexpr std::array<std::pair<const char*, VerticalAlign>, 3> V{{{"top", VerticalAlign::Top},
                                                                          {"middle", VerticalAlign::Middle},
                                                                          {"bottom", VerticalAlign::Bottom}}};
        text.horizontal = f.Choice("align", HorizontalAlign::Center, H);
        text.vertical = f.Choice("valign", VerticalAlign::Middle, V);
        constexpr std::array<std::pair<const char*, TextFit>, 3> FIT{
            {{"overflow", TextFit::Overflow}, {"shrink", TextFit::Shrink}, {"ellipsis", TextFit::Ellipsis}}};
        text.fit = f.Choice("fit", TextFit::Overflow, FIT);
    }
    if (node.contains("button")) {
        const Fields f(node.at("button"), path, "button");
        f.OnlyKeys({"interactable"});
        // The optional tells whether there is a button and its value whether it can be used:
        // {"interactable": false} still gives a button, only a disabled one. The other optional
        // booleans here work alike.
        element.button = f.Bool("interactable", true);
    }
    if (node.contains("toggleGroup")) {
        const Fields f(node.at("toggleGroup"), path, "toggleGroup");
        f.OnlyKeys({"allowSwitchOff"});
        element.toggleGroup = f.Bool("allowSwitchOff", false);
    }
    if (node.contains("toggle")) {
        const Fields f(node.at("toggle"), path, "toggle");
        f.OnlyKeys({"isOn", "group", "onGraphic", "offGraphic", "interactable"});
        element.toggle = ElementBlueprint::ToggleSpec{f.Bool("isOn", false), f.Bool("interactable", true)};
        if (f.Has("group")) {
            element.links.push_back({"group", f.String("group")});
        }
        for (const char* key : {"onGraphic", "offGraphic"}) {
            if (f.Has(key)) {
                element.links.push_back({key, f.String(key)});
            }
        }
    }
    if (node.contains("textInput")) {
        const Fields f(node.at("textInput"), path, "textInput");
        f.OnlyKeys({"characterLimit", "text", "textElement", "placeholder", "interactable"});
        const float limit = f.Number("characterLimit", 0.0f);
        // The checks make the cast to an unsigned integer below well defined, as a negative float
        // would not be. A limit of 12.5 fails because its floor is 12.
        if (limit < 0.0f || limit > MAX_CHARACTER_LIMIT || limit != std::floor(limit)) {
            f.Fail("\"characterLimit\" must be a whole number from 0 to 10000");
        }
        element.textInput = ElementBlueprint::TextInputSpec{static_cast<std::size_t>(limit), f.String("text"),
                                                            f.Bool("interactable", true)};
        for (const char* key : {"textElement", "placeholder"}) {
            if (f.Has(key)) {
                element.links.push_back({key, f.String(key)});
            }
        }
    }
    if (node.contains("pointerHandlers")) {
        const Fields f(node.at("pointerHandlers"), path, "pointerHandlers");
        f.OnlyKeys({"enabled"});
        element.pointerHandlers = f.Bool("enabled", true);
    }
    if (node.contains("inputBlocker")) {
        const Fields f(node.at("inputBlocker"), path, "inputBlocker");
        f.OnlyKeys({"blocking"});
        element.inputBlocker = f.Bool("blocking", true);
    }
    if (node.contains("scrollArea")) {
        const Fields f(node.at("scrollArea"), path, "scrollArea");
        f.OnlyKeys({"content", "wheelStep", "bar", "moreBelow"});
        const float step = f.Number("wheelStep", ScrollArea::DEFAULT_WHEEL_STEP);
        // Zero and negative steps are refused here, so the builder can hand the value on
        // unchecked.
        if (step <= 0.0f) {
            f.Fail("\"wheelStep\" must be positive");
        }
        element.scrollArea = step;
        if (!f.Has("content")) {
            f.Fail("\"content\" is required: the child that scrolls");
        }
        // Content is queued ahead of the bar and the cue, and links are resolved in queue order,
        // so the area has its content when the others are set.
        element.links.push_back({"content", f.String("content")});
        for (const char* cue : {"bar", "moreBelow"}) {
            if (f.Has(cue)) {
                element.links.push_back({cue, f.String(cue)});
            }
        }
    }
}

// Builds one element with its subtree. Components come before children, so an owner's links are
// queued ahead of those of its descendants.
std::unique_ptr<Element> LayoutBuilder::BuildElement(const ElementBlueprint& blueprint) {
    auto element = std::make_unique<Element>(blueprint.name);
    element->SetPosition(blueprint.position);
    element->SetSize(blueprint.size.value_or(element->Size()));
    element->SetStretch(blueprint.stretch);
    element->SetScale(blueprint.scale);
    element->SetOpacity(blueprint.opacity);
    element->SetTint(blueprint.tint);
    // Compile sets at most one of the two rotations; with neither, the element keeps its own.
    if (blueprint.rotationZ) {
        element->SetRotationZ(*blueprint.rotationZ);
    } else if (blueprint.rotation) {
        element->SetRotation(*blueprint.rotation);
    }
    for (const auto& [key, value] : blueprint.properties) {
        element->SetProperty(key, value);
    }
    AddComponents(*element, blueprint);
    for (const ElementBlueprint& child : blueprint.children) {
        element->AddChild(BuildElement(child));
    }
    // Activity last, so hidden elements are complete when shown later.
    element->SetActive(blueprint.active);
    return element;
}

void LayoutBuilder::AddComponents(Element& element, const ElementBlueprint& blueprint) {
    if (const auto& spec = blueprint.image) {
        Image& image = element.AddComponent<Image>();
        if (spec->sprite) {
            Sprite loaded = mResources.LoadSprite(*spec->sprite);
            // Sprites are loaded on each build, not in Compile, so a blueprint that compiled can
            // still fail here. The exception abandons the whole tree.
            if (!loaded.IsValid()) {
                throw LayoutError(blueprint.path, "image: sprite \"" + *spec->sprite +
                                                      "\" cannot be loaded from " +
                                                      mResources.PathOf(*spec->sprite));
            }
            image.SetSprite(std::move(loaded));
        }
        image.SetColor(spec->color);
        // Done after SetSprite, so the image already has its sprite when asked for the native
        // size.
        if (spec->nativeSize) {
            image.SetNativeSize();
        }
    }
    if (const auto& spec = blueprint.text) {
        Text& text = element.AddComponent<Text>();
        text.SetRichTextEnabled(spec->rich);
        text.SetText(spec->text);
        text.SetFontSize(spec->fontSize);
        text.SetColor(spec->color);
        text.SetBold(spec->bold);
        text.SetWrap(spec->wrap);
        text.SetAlignment(spec->horizontal, spec->vertical);
        text.SetFit(spec->fit);
    }
    // Tests whether the component is wanted, not its setting; the setting is read through the
    // star.
    if (blueprint.button) {
        element.AddComponent<Button>().SetInteractable(*blueprint.button);
    }
    if (blueprint.toggleGroup) {
        element.AddComponent<ToggleGroup>().SetAllowSwitchOff(*blueprint.toggleGroup);
    }
    if (const auto& spec = blueprint.toggle) {
        Toggle& toggle = element.AddComponent<Toggle>();
        // The group and the graphics are not attached yet; ResolveLinks adds them after this state
        // is set.
        toggle.SetIsOnWithoutNotify(spec->isOn);
        toggle.SetInteractable(spec->interactable);
    }
    if (const auto& spec = blueprint.textInput) {
        TextInput& input = element.AddComponent<TextInput>();
        input.SetCharacterLimit(spec->characterLimit);
        input.SetTextWithoutNotify(spec->text);
        input.SetInteractable(spec->interactable);
    }
    if (blueprint.pointerHandlers) {
        element.AddComponent<PointerHandlers>().SetEnabled(*blueprint.pointerHandlers);
    }
    if (blueprint.inputBlocker) {
        element.AddComponent<InputBlocker>().SetBlocking(*blueprint.inputBlocker);
    }
    if (blueprint.scrollArea) {
        element.AddComponent<ScrollArea>().SetWheelStep(*blueprint.scrollArea);
    }
    for (const ElementBlueprint::Link& link : blueprint.links) {
        // The raw pointer stays valid as the tree grows: each element lives on the heap, and
        // adding it to its parent moves only the owning pointer.
        mLinks.push_back({&element, blueprint.path, link.key, link.target});
    }
}

void LayoutBuilder::ResolveLinks(Element& root) {
    for (const Link& link : mLinks) {
        if (link.key == "group") {
            // A group is looked up by name in the whole tree. The root is compared first because
            // FindDescendant is asked only for what lies below it.
            Element* groupElement = root.Name() == link.target ? &root : root.FindDescendant(link.target);
            ToggleGroup* group =
                groupElement != nullptr ? groupElement->GetComponent<ToggleGroup>() : nullptr;
            if (group == nullptr) {
                throw LayoutError(link.ownerPath,
                                  "toggle: \"group\": no element \"" + link.target + "\" with a toggleGroup");
            }
            // The component is not checked for null: a "group" link comes only from a toggle
            // section, for which AddComponents has added a Toggle. The links below rely on the
            // same pairing.
            link.owner->GetComponent<Toggle>()->SetGroup(group);
            continue;
        }
        // The remaining links are paths that start at the owner, so the same layout can repeat
        // names elsewhere. An empty path counts as not found.
        Element* found = link.target.empty() ? nullptr : link.owner->Find(link.target);
        if (found == nullptr) {
            throw LayoutError(link.ownerPath,
                              "\"" + link.key + "\": no element \"" + link.target + "\" inside it");
        }
        if (link.key == "onGraphic") {
            link.owner->GetComponent<Toggle>()->SetOnGraphic(found);
        } else if (link.key == "offGraphic") {
            link.owner->GetComponent<Toggle>()->SetOffGraphic(found);
        } else if (link.key == "content" || link.key == "bar" || link.key == "moreBelow") {
            auto* area = link.owner->GetComponent<ScrollArea>();
            // Each setter reports whether it took the element; a refusal stops the build instead
            // of leaving the area partly linked.
            const bool child = link.key == "content" ? area->SetContent(found)
                               : link.key == "bar"   ? area->SetBar(found)
                                                     : area->SetMoreBelow(found);
            if (!child) {
                throw LayoutError(link.ownerPath, "scrollArea: \"" + link.key + "\": \"" + link.target +
                                                      "\" is not a child of the scroll area");
            }
        } else if (link.key == "textElement") {
            link.owner->GetComponent<TextInput>()->SetTextElement(found);
        } else {
            // Only "placeholder" is left at this point. A new kind of link needs its own branch
            // above, or it would end up here on an owner that may have no TextInput.
            link.owner->GetComponent<TextInput>()->SetPlaceholderElement(found);
        }
    }
}

}  // namespace platform
