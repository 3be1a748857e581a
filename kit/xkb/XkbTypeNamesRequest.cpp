/*
 * Fetches the names of key types and their levels over Xlib's own XCB connection, with sending
 * split from waiting: the constructor issues the request, and Take() blocks for the reply and
 * copies its atoms into a keyboard description whose types are already loaded. A nonzero fRequest
 * means a reply is still owed, which the destructor discards if nobody took it.
 */
#include "XkbTypeNamesRequest.h"

#include <cstdlib>
#include <memory>
#include <sys/uio.h>

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <xcb/xcbext.h>
// xcb's XKB header names a field "explicit", a C++ keyword.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit

namespace BPrivate {

namespace {

const unsigned kWhich =
	XCB_XKB_NAME_DETAIL_KEY_TYPE_NAMES | XCB_XKB_NAME_DETAIL_KT_LEVEL_NAMES;

} // namespace

XkbTypeNamesRequest::XkbTypeNamesRequest(Display* display) :
	fDisplay(display)
{
	int opcode = 0, event = 0, error = 0;
	int major = XkbMajorVersion, minor = XkbMinorVersion;
	if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor))
		return;
	xcb_xkb_get_names_request_t request = {};
	request.minor_opcode = XCB_XKB_GET_NAMES;
	request.deviceSpec = XCB_XKB_ID_USE_CORE_KBD;
	request.which = kWhich;
	// xcb_send_request uses the two parts before the request's own.
	iovec parts[3] = {{}, {}, {&request, sizeof(request)}};
	// With no extension record, XCB uses the opcode given here, which is why the minor opcode is
	// filled in by hand above. The final 0 says that a reply is expected.
	xcb_protocol_request_t protocol = {1, nullptr, uint8_t(opcode), 0};
	fRequest = xcb_send_request(
		XGetXCBConnection(display), XCB_REQUEST_CHECKED, parts + 2, &protocol);
}

XkbTypeNamesRequest::~XkbTypeNamesRequest()
{
	if (fRequest != 0)
		xcb_discard_reply(XGetXCBConnection(fDisplay), fRequest);
}

bool
XkbTypeNamesRequest::Take(XkbDescPtr keyboard)
{
	if (fRequest == 0)
		return false;
	xcb_generic_error_t* error = nullptr;
	std::unique_ptr<xcb_xkb_get_names_reply_t, decltype(&free)> reply(
		xcb_xkb_get_names_reply(
			XGetXCBConnection(fDisplay), {fRequest}, &error),
		&free);
	// The reply call has used up the request, so the destructor must not discard it and a second
	// Take() returns false.
	fRequest = 0;
	free(error);
	XkbClientMapPtr map = keyboard->map;
	// Names are matched to types by index, so both sides must have the same number of types.
	if (reply == nullptr || (reply->which & kWhich) != kWhich
		|| reply->nTypes != map->num_types
		|| XkbAllocNames(
			   keyboard, XkbKeyTypeNamesMask | XkbKTLevelNamesMask, 0, 0)
			!= Success)
		return false;
	xcb_xkb_get_names_value_list_t names = {};
	xcb_xkb_get_names_value_list_unpack(
		xcb_xkb_get_names_value_list(reply.get()), reply->nTypes,
		reply->indicators, reply->virtualMods, reply->groupNames, reply->nKeys,
		reply->nKeyAliases, reply->nRadioGroups, reply->which, &names);
	// Level names arrive as one flat run: types with 2 and 4 levels use atoms 0-1 and 2-5. The
	// pointer therefore carries over from type to type.
	const xcb_atom_t* levelName = names.ktLevelNames;
	for (int i = 0; i < map->num_types; i++) {
		XkbKeyTypePtr type = &map->types[i];
		const int levels = names.nLevelsPerType[i];
		if (levels != 0 && levels != type->num_levels)
			return false;
		type->name = names.typeNames[i];
		// XkbFreeKeyboard frees them with the type.
		free(type->level_names);
		type->level_names =
			levels != 0 ? (Atom*)calloc(levels, sizeof(Atom)) : nullptr;
		for (int level = 0; level < levels; level++)
			type->level_names[level] = *levelName++;
	}
	return true;
}

} // namespace BPrivate
