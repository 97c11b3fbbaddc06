// quorvin-print.so: the page pictures of quorvin-cli print, loaded by the
// batch tool only when it prints (see printjob.h).
#include "app/printjob.h"
#include "core/decimal/decimalsettings.h"
#include "core/platform/fileaccess.h"
#include "core/platform/messages.h"
#include "core/tape/tapedocument.h"
#include "ui/render/fontmapping.h"
#include "ui/render/pagepictures.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>

#include <cstdio>

namespace quorvin::cli {

namespace {

QtMessageHandler previousHandler = nullptr;

// Where the session has no runtime folder, Qt says so on standard error and
// uses one of its own, which printing never needs; the batch tool's output
// stays its own. Everything else Qt says still goes through.
void QuietRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: ")))
    return;
  if (previousHandler)
    previousHandler(type, context, text);
  else
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

// Printing needs fonts, and fonts the graphical application. It does not need
// a display: unless the platform is chosen, the pages are made offscreen.
QCoreApplication* MakeApplication(int& argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  previousHandler = qInstallMessageHandler(QuietRuntimeFolder);
  auto* app = new QGuiApplication(argc, argv);
  MapDesignFonts();
  return app;
}

QPageSize::PageSizeId PageSizeOf(TPaperSize paper) {
  switch (paper) {
  case TPaperSize::A3: return QPageSize::A3;
  case TPaperSize::JisB5: return QPageSize::JisB5;
  case TPaperSize::Letter: return QPageSize::Letter;
  case TPaperSize::A4: break;
  }
  return QPageSize::A4;
}

int Print(const PrintJob& job, QTextStream& out, QTextStream& err) {
  // Fonts need the graphical application, which the program makes for print.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    err << "quorvin-cli: print needs a QGuiApplication\n";
    return 1;
  }

  MessageRecorder msgs;
  DecimalSettings decimal(msgs);
  decimal.FLookUpPresets = false;
  TapeDocument doc(msgs, decimal);
  if (doc.ReadCalcFile(job.File) != TapeDocument::TOpenResult::Opened) {
    for (const TMsgRecord& m : msgs.Messages())
      err << m.Text << '\n';
    return 1;
  }
  msgs.Clear();

  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  QPdfWriter writer(&pdf);
  writer.setCreator(QStringLiteral("Quorvin"));
  writer.setPageLayout(QPageLayout(QPageSize(PageSizeOf(job.Paper)),
                                   job.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF()));
  // A PDF page may be printed on to its edges.
  const QRect whole = writer.pageLayout().fullRectPixels(writer.resolution());
  const TPaperInfo paperInfo =
      PaperFromPrinter(whole.width(), whole.height(), whole.width(), whole.height(), 0, 0,
                       writer.resolution(), writer.resolution());

  // The tape font of a window with no settings of its own.
  QFont tapeFont(QStringLiteral("ＭＳ ゴシック"));
  tapeFont.setPointSize(13);
  tapeFont.setBold(true);
  TPrintOptions options = job.Options;
  options.FontSize = tapeFont.pointSize();

  FontMeasurer measurer(tapeFont);
  PageLayout layout(measurer, msgs);
  layout.SetPaper(paperInfo);
  layout.SetOptions(options);
  if (layout.CheckMargins() != TMarginCheck::Ok) {
    for (const TMsgRecord& m : msgs.Messages())
      err << m.Text << '\n';
    return 1;
  }
  PictureSink sink(tapeFont);
  layout.LayoutTape(doc, sink);
  const int count = static_cast<int>(sink.Pages().size());
  if (!PrintPages(writer, sink.Pages(), sink.Setup(), 1, count, 1)) {
    err << "quorvin-cli: the pages could not be made\n";
    return 1;
  }
  pdf.close();
  if (const TFileResult written = ReplaceFile(job.Output, pdf.data()); !written) {
    err << job.Output << ": " << FileFaultText(written) << '\n';
    return 1;
  }
  out << "pages\t" << layout.PageCount() << '\n';
  return 0;
}

const PrintModule kModule{kPrintModuleAbi, MakeApplication, Print};

} // namespace

} // namespace quorvin::cli

extern "C" Q_DECL_EXPORT const quorvin::cli::PrintModule* quorvin_print_module() {
  return &quorvin::cli::kModule;
}
