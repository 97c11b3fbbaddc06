#pragma once
// Message boxes as the core sees them: a record of kind, text, help context and
// buttons handed to a sink. The main window shows it as a box; tests and the
// command-line tool record it. The core never opens a window itself.

#include <QString>
#include <vector>

namespace quorvin {

enum class TMsgKind { mkInformation, mkError, mkConfirmation };

// Buttons of a box, combinable; ShowMsg answers with the one chosen.
enum TMsgButton : int {
  mbNone = 0,
  mbOK = 1,
  mbCancel = 2,
  mbYes = 4,
  mbNo = 8,
  mbHelp = 16,
  mbAbort = 32,
  mbNoToAll = 64,
  mbYesToAll = 128,
};

// Where a box stands: near the middle of the window that shows it, or 50
// pixels right of and below the top-left corner of the data center or of the
// main window (the data center's messages), or of the print window.
enum class TMsgPlace { Centre, DataCenterCorner, MainWindowCorner, PrintWindowCorner };
using TMsgButtons = int;

struct TMsgRecord {
  TMsgKind Kind = TMsgKind::mkInformation;
  QString Text;
  int HelpContext = 0;
  TMsgButtons Buttons = mbOK | mbHelp;
  TMsgPlace Place = TMsgPlace::Centre;
};

class MessageSink {
public:
  virtual ~MessageSink() = default;
  virtual TMsgButton ShowMsg(const TMsgRecord& msg) = 0;
};

// Keeps every message in order and answers each with a fixed button.
// Used by the command-line tool and by tests.
class MessageRecorder : public MessageSink {
public:
  explicit MessageRecorder(TMsgButton answer = mbOK) : FAnswer(answer) {}
  TMsgButton ShowMsg(const TMsgRecord& msg) override {
    FMessages.push_back(msg);
    return FAnswer;
  }
  const std::vector<TMsgRecord>& Messages() const { return FMessages; }
  void Clear() { FMessages.clear(); }
  void SetAnswer(TMsgButton answer) { FAnswer = answer; }

private:
  TMsgButton FAnswer;
  std::vector<TMsgRecord> FMessages;
};

// The operating system's text for an errno value (what the file messages append).
QString SystemErrorText(int errnum);

} // namespace quorvin
