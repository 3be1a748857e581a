/* Prints the keymap a Wayland compositor sends its clients: connects to
 * $WAYLAND_DISPLAY, takes the keyboard of the first seat that has one and
 * writes the text of its wl_keyboard.keymap event to standard output.
 * Exits 1 on any failure, and when no keymap came within five seconds. */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <wayland-client.h>

enum { kTimeoutMs = 5000 };

/* State shared by every listener through its data pointer. The seat and keyboard stay null until
   they are bound, and either flag ends the loop in Run. */
struct client {
	struct wl_seat* seat;
	struct wl_keyboard* keyboard;
	int done;
	int failed;
};

static void
Fail(struct client* client, const char* message)
{
	fprintf(stderr, "wayland_keymap_client: %s\n", message);
	client->failed = 1;
}

/* The descriptor belongs to the receiver of the event, so the refused format closes it too. */
static void
KeyboardKeymap(void* data, struct wl_keyboard* keyboard, uint32_t format,
	int32_t fd, uint32_t size)
{
	struct client* client = data;
	(void)keyboard;
	if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) {
		close(fd);
		Fail(client, "the keymap is not XKB text");
		return;
	}
	/* Since version 7 the fd must be mapped private, read-only. */
	char* text = mmap(NULL, size, PROT_READ, MAP_PRIVATE, fd, 0);
	/* The mapping outlives the descriptor, which can therefore be closed before the result is
	   checked. */
	close(fd);
	if (text == MAP_FAILED) {
		Fail(client, "cannot map the keymap");
		return;
	}
	/* The size counts the terminating NUL. */
	size_t length = strnlen(text, size);
	if (fwrite(text, 1, length, stdout) != length || fflush(stdout) != 0)
		Fail(client, "cannot write the keymap");
	munmap(text, size);
	/* Set after a failed write as well; Run reports success only when failed is still clear. */
	client->done = 1;
}

static void
KeyboardEnter(void* data, struct wl_keyboard* keyboard, uint32_t serial,
	struct wl_surface* surface, struct wl_array* keys)
{
	(void)data, (void)keyboard, (void)serial, (void)surface, (void)keys;
}

static void
KeyboardLeave(void* data, struct wl_keyboard* keyboard, uint32_t serial,
	struct wl_surface* surface)
{
	(void)data, (void)keyboard, (void)serial, (void)surface;
}

static void
KeyboardKey(void* data, struct wl_keyboard* keyboard, uint32_t serial,
	uint32_t time, uint32_t key, uint32_t state)
{
	(void)data, (void)keyboard, (void)serial, (void)time, (void)key;
	(void)state;
}

static void
KeyboardModifiers(void* data, struct wl_keyboard* keyboard, uint32_t serial,
	uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group)
{
	(void)data, (void)keyboard, (void)serial, (void)depressed, (void)latched;
	(void)locked, (void)group;
}

static void
KeyboardRepeatInfo(
	void* data, struct wl_keyboard* keyboard, int32_t rate, int32_t delay)
{
	(void)data, (void)keyboard, (void)rate, (void)delay;
}

/* libwayland calls the slot of whichever event arrives and aborts on a null one, so the events of
   no interest need empty handlers. */
static const struct wl_keyboard_listener kKeyboardListener = {KeyboardKeymap,
	KeyboardEnter, KeyboardLeave, KeyboardKey, KeyboardModifiers,
	KeyboardRepeatInfo};

/* A seat may announce its capabilities repeatedly; the null check keeps a second announcement from
   creating another keyboard. Asking for the keyboard is what makes the compositor send the keymap. */
static void
SeatCapabilities(void* data, struct wl_seat* seat, uint32_t capabilities)
{
	struct client* client = data;
	if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) == 0
		|| client->keyboard != NULL)
		return;
	client->keyboard = wl_seat_get_keyboard(seat);
	wl_keyboard_add_listener(client->keyboard, &kKeyboardListener, client);
}

static void
SeatName(void* data, struct wl_seat* seat, const char* name)
{
	(void)data, (void)seat, (void)name;
}

static const struct wl_seat_listener kSeatListener = {
	SeatCapabilities, SeatName};

static void
RegistryGlobal(void* data, struct wl_registry* registry, uint32_t name,
	const char* interface, uint32_t version)
{
	struct client* client = data;
	if (strcmp(interface, wl_seat_interface.name) != 0 || client->seat != NULL)
		return;
	/* Version 5 has every event this listener handles. */
	uint32_t bound = version < 5 ? version : 5;
	/* Binding above the advertised version is a protocol error, so the lower one wins: an offer of
	   7 binds 5, an offer of 3 binds 3. */
	client->seat = wl_registry_bind(registry, name, &wl_seat_interface, bound);
	wl_seat_add_listener(client->seat, &kSeatListener, client);
}

static void
RegistryGlobalRemove(void* data, struct wl_registry* registry, uint32_t name)
{
	(void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener kRegistryListener = {
	RegistryGlobal, RegistryGlobalRemove};

/* The monotonic clock keeps a change of the system time from moving the deadline. */
static int64_t
NowMs(void)
{
	struct timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

/* Dispatches events until the keymap came, a failure, or the deadline. */
static int
Run(struct wl_display* display, struct client* client)
{
	int64_t end = NowMs() + kTimeoutMs;
	while (!client->done && !client->failed) {
		/* Preparing to read fails while events are still queued, so these are dispatched first.
		   Once it succeeds, each path must either read the events or cancel the read. */
		while (wl_display_prepare_read(display) != 0) {
			if (wl_display_dispatch_pending(display) < 0)
				return 0;
		}
		/* The dispatch just above may already have delivered the keymap; polling now could wait
		   for nothing until the deadline. */
		if (client->done || client->failed) {
			wl_display_cancel_read(display);
			break;
		}
		int64_t left = end - NowMs();
		/* EAGAIN means the socket is full; the unsent requests stay buffered for the next round.
		   The time left is checked before the poll because a negative timeout would wait forever. */
		if ((wl_display_flush(display) < 0 && errno != EAGAIN) || left <= 0) {
			wl_display_cancel_read(display);
			break;
		}
		struct pollfd poller = {wl_display_get_fd(display), POLLIN, 0};
		int ready = poll(&poller, 1, (int)left);
		/* A timeout or an interrupting signal goes round again, and the time left is worked out
		   anew from the fixed deadline, so signals cannot prolong the wait. */
		if (ready <= 0) {
			wl_display_cancel_read(display);
			if (ready < 0 && errno != EINTR)
				break;
			continue;
		}
		if (wl_display_read_events(display) < 0
			|| wl_display_dispatch_pending(display) < 0)
			break;
	}
	/* What remains is a timeout or a broken connection; the message names the furthest stage
	   reached: seat, keyboard or keymap. */
	if (client->done || client->failed)
		return client->done && !client->failed;
	if (client->seat == NULL)
		Fail(client, "the compositor offers no seat");
	else if (client->keyboard == NULL)
		Fail(client, "the seat has no keyboard");
	else
		Fail(client, "no keymap came");
	return 0;
}

int
main(void)
{
	struct wl_display* display = wl_display_connect(NULL);
	if (display == NULL) {
		fprintf(stderr, "wayland_keymap_client: cannot connect to %s\n",
			getenv("WAYLAND_DISPLAY") ? getenv("WAYLAND_DISPLAY")
									  : "wayland-0");
		return 1;
	}
	struct client client = {NULL, NULL, 0, 0};
	struct wl_registry* registry = wl_display_get_registry(display);
	/* Nothing arrives before Run dispatches. There the chain unfolds: the registry offers a seat,
	   the seat its capabilities, the keyboard its keymap, each handler registering the next
	   listener. */
	wl_registry_add_listener(registry, &kRegistryListener, &client);
	int ok = Run(display, &client);
	if (wl_display_get_error(display) != 0)
		fprintf(stderr, "wayland_keymap_client: connection error %d\n",
			wl_display_get_error(display));
	/* The release requests are of versions 3 and 5. */
	if (client.keyboard != NULL
		&& wl_keyboard_get_version(client.keyboard) >= 3)
		wl_keyboard_release(client.keyboard);
	else if (client.keyboard != NULL)
		wl_keyboard_destroy(client.keyboard);
	if (client.seat != NULL && wl_seat_get_version(client.seat) >= 5)
		wl_seat_release(client.seat);
	else if (client.seat != NULL)
		wl_seat_destroy(client.seat);
	/* The objects made from the display go before the connection itself is closed. */
	wl_registry_destroy(registry);
	wl_display_disconnect(display);
	return ok ? 0 : 1;
}
