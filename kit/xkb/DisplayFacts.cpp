/*
 * Finds out whether an X server is Xwayland and what its rules names are, with xcb requests sent
 * in two batches ahead of their replies. The constructor sends the first batch and keeps the bare
 * sequence numbers; AskTheRest() takes those replies and sends the requests that depend on them;
 * Collect() takes the remaining replies and settles the answers. fStage says which numbers still
 * have a reply due, so that a step does not run twice and the destructor can discard what was left
 * uncollected. The getters are final once Collect() has run.
 */
#include "DisplayFacts.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/xf86vmode.h>
#include <xcb/xinput.h>

namespace BPrivate {

namespace {

const char kXwaylandName[] = "XWAYLAND";
const char kVidModeName[] = "XFree86-VidModeExtension";
const char kRulesNamesAtom[] = "_XKB_RULES_NAMES";

// A reply of xcb, freed with it; a refused request gives none.
template <typename Reply>
using ReplyOf = std::unique_ptr<Reply, decltype(&free)>;

// Both pointers may be null: free() ignores a null error, and a null reply becomes an empty holder
// that the callers test for.
template <typename Reply>
ReplyOf<Reply>
Taken(Reply* reply, xcb_generic_error_t* error)
{
	free(error);
	return ReplyOf<Reply>(reply, &free);
}

ReplyOf<xcb_query_extension_reply_t>
ExtensionReply(xcb_connection_t* connection, unsigned int sequence)
{
	xcb_generic_error_t* error = nullptr;
	// An xcb cookie is a struct around the sequence number, so it can be rebuilt from the number
	// the class stored.
	xcb_query_extension_reply_t* reply =
		xcb_query_extension_reply(connection, {sequence}, &error);
	return Taken(reply, error);
}

// A prefix is enough: "xwayland-keyboard:12" counts as well as the bare name.
bool
IsXwaylandDevice(std::string_view name)
{
	return name.starts_with("xwayland-keyboard")
		|| name.starts_with("xwayland-pointer");
}

bool
VidModeModelIsXwayland(Display* display)
{
	XF86VidModeMonitor monitor = {};
	if (!XF86VidModeGetMonitor(display, DefaultScreen(display), &monitor))
		return false;
	bool xwayland =
		monitor.model != nullptr && strcmp(monitor.model, "XWAYLAND") == 0;
	// The call allocates these for the caller; the model is compared before it is freed.
	XFree(monitor.vendor);
	XFree(monitor.model);
	XFree(monitor.hsync);
	XFree(monitor.vsync);
	return xwayland;
}

} // namespace

// The xcb connection belongs to the Display, so it is not disconnected here, and the Display must
// stay open until the replies are collected or discarded.
DisplayFacts::DisplayFacts(Display* display) :
	fDisplay(display),
	fConnection(XGetXCBConnection(display))
{
	fXwaylandExtension =
		xcb_query_extension(fConnection, strlen(kXwaylandName), kXwaylandName)
			.sequence;
	fVidModeExtension =
		xcb_query_extension(fConnection, strlen(kVidModeName), kVidModeName)
			.sequence;
	// `true` asks for an existing atom only: a server where nobody set the property answers None
	// and gains no new atom.
	fRulesAtom = xcb_intern_atom(
		fConnection, true, strlen(kRulesNamesAtom), kRulesNamesAtom)
					 .sequence;
	xcb_prefetch_extension_data(fConnection, &xcb_input_id);
	xcb_flush(fConnection);
}

DisplayFacts::~DisplayFacts()
{
	// 0 stands for a request that was not sent. After Collect() the list stays all zeros, which
	// lets the connection be closed before this object goes.
	std::array<unsigned int, 3> pending = {};
	if (fStage == kFirstAsked)
		pending = {fXwaylandExtension, fVidModeExtension, fRulesAtom};
	else if (fStage == kRestAsked)
		pending = {fDevices, fRulesNames, 0};
	for (unsigned int sequence : pending) {
		if (sequence != 0)
			xcb_discard_reply(fConnection, sequence);
	}
}

// The devices and the rules names' value are asked together, once the
// first replies gave the extension and the atom they need.
void
DisplayFacts::AskTheRest()
{
	if (fStage != kFirstAsked)
		return;
	// Set before the replies are taken, since the first three numbers are spent from here on.
	fStage = kRestAsked;
	auto xwayland = ExtensionReply(fConnection, fXwaylandExtension);
	auto vidMode = ExtensionReply(fConnection, fVidModeExtension);
	xcb_generic_error_t* error = nullptr;
	auto atom =
		Taken(xcb_intern_atom_reply(fConnection, {fRulesAtom}, &error), error);
	// This points into xcb's own cache and must not be freed.
	const xcb_query_extension_reply_t* input =
		xcb_get_extension_data(fConnection, &xcb_input_id);
	fXwayland = xwayland != nullptr && xwayland->present;
	fHasVidMode = vidMode != nullptr && vidMode->present;
	// The extension settles the question, so fDevices and fRulesNames stay 0 and Collect() has
	// nothing to wait for.
	if (fXwayland)
		return;
	if (input != nullptr && input->present)
		fDevices = xcb_input_list_input_devices(fConnection).sequence;
	if (atom != nullptr && atom->atom != XCB_ATOM_NONE) {
		// The length counts units of four bytes, so up to 4096 bytes of names are read.
		fRulesNames = xcb_get_property(fConnection, false,
			DefaultRootWindow(fDisplay), atom->atom, XCB_ATOM_STRING, 0, 1024)
						  .sequence;
	}
	xcb_flush(fConnection);
}

void
DisplayFacts::Collect()
{
	AskTheRest();
	if (fStage == kCollected)
		return;
	fStage = kCollected;
	// The VidMode question comes last because it costs a round trip of its own; an earlier yes
	// skips it.
	fXwayland = fXwayland || (fDevices != 0 && HasXwaylandDevices(fDevices))
		|| (fHasVidMode && VidModeModelIsXwayland(fDisplay));
	// ReadRuleNames() stands before the Xwayland test so that a reply on its way is taken in
	// either case. The other way round it would be left in the connection, as the destructor
	// discards nothing at this stage.
	fHasRuleNames =
		fRulesNames != 0 && ReadRuleNames(fRulesNames) && !fXwayland;
}

bool
DisplayFacts::HasXwaylandDevices(unsigned int devices)
{
	xcb_generic_error_t* error = nullptr;
	auto reply = Taken(
		xcb_input_list_input_devices_reply(fConnection, {devices}, &error),
		error);
	if (reply == nullptr)
		return false;
	for (xcb_str_iterator_t name =
			 xcb_input_list_input_devices_names_iterator(reply.get());
		 name.rem > 0; xcb_str_next(&name)) {
		// The names carry a length and no closing NUL, hence the string_view.
		if (IsXwaylandDevice(std::string_view(
				xcb_str_name(name.data), xcb_str_name_length(name.data))))
			return true;
	}
	return false;
}

// The five NUL-separated strings of _XKB_RULES_NAMES.
bool
DisplayFacts::ReadRuleNames(unsigned int property)
{
	xcb_generic_error_t* error = nullptr;
	auto reply =
		Taken(xcb_get_property_reply(fConnection, {property}, &error), error);
	if (reply == nullptr || reply->type != XCB_ATOM_STRING
		|| reply->format != 8)
		return false;
	BString* fields[] = {&fNames.rules, &fNames.model, &fNames.layout,
		&fNames.variant, &fNames.options};
	const char* position = (const char*)xcb_get_property_value(reply.get());
	const char* end = position + xcb_get_property_value_length(reply.get());
	// The value "evdev", "pc105", "us,de" with a NUL after each and two more NULs gives those
	// three fields, then an empty variant and empty options. A value that ends early leaves the
	// remaining fields empty, as `position` stays at `end`.
	for (BString* field : fields) {
		const char* fieldEnd =
			(const char*)memchr(position, '\0', end - position);
		if (fieldEnd == nullptr)
			fieldEnd = end;
		field->SetTo(position, fieldEnd - position);
		position = fieldEnd < end ? fieldEnd + 1 : end;
	}
	return fNames.IsSafe();
}

} // namespace BPrivate
