// USB pipe plate simulator: one pressure plate of the HVL family, or the walkway STRIDEX
// (Stridex.h), behind the sockets of a USB pipe device (docs/usb-pipes.md).
//
// The device lives in <deviceRoot>/<index>/ as three Unix stream sockets:
//   ioctl  20-byte requests (request code, answer size, command block), one answer each;
//          every connection is served;
//   PIPE0  image transfers (4-byte length, then size × size bytes) after each scan start;
//          one connection at a time, a second one is closed at once;
//   PIPE1  walkway control: a plate reads and ignores the host's transfers.
//
// Requests served (anything else fails with status 0 and no answer bytes):
//   read 1   version block (8 bytes)             read 3   status (4 bytes)
//   read 4   plate memory from an address        read 5   two walkway counters (a plate:
//                                                         zeros)
//   write 128, 129  electrode and offset voltage (recorded)
//   write 130       one byte of plate memory     write 131  configuration (recorded)
//   write 132       start acquisition; all arguments 0: one scan, one image on PIPE0
// A request whose answer size is above 4096 closes its connection. An image made while no
// PIPE0 connection is open is dropped (it still counts as served).
//
// A plate paced by scanPeriodUs answers a scan start at once and sends its image no sooner
// than one period after the previous image, as a real plate's scanning takes its time;
// scans started faster wait their turn, in order.
//
// A walkway (options.walkway.modules 1 to 4) answers the status, counters, configuration
// and start requests as the walkway, and serves its blocks on the pipes: each 4-byte
// transfer from the host asks for the next piece of the block of that pipe (information
// block on PIPE1, data block on PIPE0), answered by one transfer of at most that many bytes.
//
// The image size follows plate memory byte 0 at each scan: 64, 40 or 32 cells a side, any
// other value 48. The images come from pressure::PressureModel, or from setImageOverride().
//
// Everything runs on one thread of the object (started by start(), ended by stop()); every
// public function may be called from any thread at any time.
#pragma once

#include "PressureModel.h"
#include "Stridex.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace usbsim {

using Scene = pressure::Scene;

enum class Fault {
    None,
    Silent,     // reads every ioctl and pipe request, answers none, sends no image
    ShortImage, // each scan sends a well-framed transfer one row short of an image
    Garbage,    // each scan sends a transfer header announcing more than 65536 bytes, then
                // random bytes
    NoVersion,  // the version request (read 1) fails; everything else works
    Vanish,     // at the next scan start the device is unplugged: its folder is removed and
                // all its connections closed, the scan request gets no answer
    LongImage,  // each scan sends a well-framed transfer one row longer than an image
};

// Parses a fault as the program's --fault option spells it: "none", "silent", "short",
// "garbage", "no-version", "vanish", "long". False for any other text.
bool parseFault(const std::string &name, Fault *fault);

struct PlateOptions
{
    // The device root folder; the device lives in <root>/<index>/.
    std::string deviceRoot;
    int index = 0;
    // 40, 48 or 64: configuration byte 0 (any other value reads as 48 for the host).
    int size = 48;
    Scene scene = Scene::TwoFeet;
    unsigned seed = 1;
    bool noise = true;
    std::vector<int> ghostCells; // cell indices row * size + column
    int deadColumn = -1;
    uint8_t threshold = 2; // configuration byte 3

    // The correction bytes of memory 16..20 (255: not set).
    std::array<uint8_t, 5> corrections{255, 255, 255, 255, 255};
    // The version block: USB 2.0, FPGA 3.1, firmware 1.5.
    std::array<uint8_t, 8> version{2, 0, 1, 3, 5, 1, 0, 0};
    uint8_t electrode = 128; // configuration byte 1
    uint8_t offset = 64;     // configuration byte 2
    uint32_t status = 0;     // the answer of the status request
    Fault fault = Fault::None;
    // The fault sets in once this many scans were served (0: from the start), so that a
    // host can set the plate up before it fails.
    int faultAfterScans = 0;
    // Shortest time between two images, microseconds; 0: each image at once.
    int scanPeriodUs = 0;
    // The walkway: modules 1 to 4 make the device a STRIDEX (memory byte 1 the modules,
    // byte 2 the memory size, byte 3 the threshold above, 16-31 the voltage table).
    WalkwayOptions walkway;
};

class UsbPlateSim
{
public:
    explicit UsbPlateSim(PlateOptions options);
    ~UsbPlateSim(); // stop()
    UsbPlateSim(const UsbPlateSim &) = delete;
    UsbPlateSim &operator=(const UsbPlateSim &) = delete;

    // Creates <root>/<index>/ (and the root when missing) with the three sockets and starts
    // serving on its own thread. False, with the reason in error, when the folder or a
    // socket cannot be made, when the socket paths are too long, or when another device
    // already answers at that index.
    bool start(std::string *error = nullptr);
    // Closes every connection and socket and removes the device folder. Idempotent.
    void stop();

    // The device folder, <root>/<index>.
    std::string devicePath() const;
    // False once the device vanished (Fault::Vanish) or stopped.
    bool present() const { return m_present; }

    // The fault from now on (the option faultAfterScans still holds it back).
    void setFault(Fault fault) { m_fault = fault; }
    void setScene(Scene scene);
    // Each scan sends exactly these bytes as its transfer (empty: the model's image).
    void setImageOverride(std::vector<uint8_t> image);
    // Each scan without an override sends the image this gives for the plate's side (a
    // person model that a test shares with other simulated devices); empty: the model's.
    // Called on the simulator's thread.
    void setImageSource(std::function<std::vector<uint8_t>(int side)> source);

    std::array<uint8_t, 256> memory() const;
    void setMemory(int address, uint8_t value);
    // The payload of the last transfer sent on PIPE0.
    std::vector<uint8_t> lastImage() const;
    // Scans answered with a transfer (sent, or dropped for want of a PIPE0 connection).
    int scansServed() const;
    // Every write request block received (command, argument 1, argument 2), in order,
    // whether it succeeded or not.
    std::vector<std::array<int32_t, 3>> writeRequests() const;
    // The walkway's configuration bytes c0 … c4 last written (zeros for a plate).
    std::array<uint8_t, 5> walkwayConfiguration() const;

private:
    struct Connection;
    enum class Kind { Ioctl, Pipe0, Pipe1 };

    // The fault in force: none until faultAfterScans scans were served.
    Fault activeFault() const;
    void serve();
    void acceptOn(int listener, Kind kind);
    void readFrom(Connection &c);
    void serveIoctl(Connection &c);
    void servePipeInput(Connection &c);
    // A walkway's answer to one piece request on a pipe; false: the device reset.
    bool serveWalkwayPiece(Connection &c, uint32_t wanted);
    // Handles one 20-byte request; false when the connection must close.
    bool handleRequest(Connection &c, const uint8_t *request);
    // A scan start: the image now, or once its period comes (scanPeriodUs).
    void requestScan();
    // Sends the deferred images whose time came; the wait until the next one, or -1.
    std::chrono::nanoseconds serveDueScans();
    void scan();
    void flush(Connection &c);
    void vanish();
    void closeAll();
    void removeFolder();

    PlateOptions m_options;
    std::atomic<Fault> m_fault;
    std::atomic<bool> m_present{false};
    std::atomic<bool> m_running{false};
    bool m_folderOwned = false; // the folder is ours to remove
    std::thread m_thread;
    int m_wake[2] = {-1, -1};          // self-pipe: stop() writes a byte to end poll()
    int m_listeners[3] = {-1, -1, -1}; // ioctl, PIPE0, PIPE1
    std::vector<std::unique_ptr<Connection>> m_connections;
    int m_deferredScans = 0; // started, image not sent yet (paced plate)
    std::chrono::steady_clock::time_point m_nextScanDue;

    mutable std::mutex m_mutex; // guards everything below
    pressure::PressureModel m_model;
    std::vector<uint8_t> m_override;
    std::function<std::vector<uint8_t>(int side)> m_imageSource;
    std::array<uint8_t, 256> m_memory{};
    std::vector<uint8_t> m_lastImage;
    int m_scans = 0;
    std::vector<std::array<int32_t, 3>> m_writes;
    uint64_t m_garbageState;
    std::unique_ptr<Stridex> m_stridex; // the walkway, when the device is one
};

} // namespace usbsim
