/*
 * Turns the arguments into either an exit code or a port request. A short-lived core application
 * supplies the argument list, and one parser knows both the program's options and Qt's, so that
 * Qt's are not refused as unknown. The checks run in a fixed order and the first that applies
 * returns: parse errors, help, version, stray arguments, then the output and input names against
 * the port tables. Only when all have passed is the request filled in, each value paired with the
 * option it came from.
 */
#include "frontends/qt/mainwindow/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

#include "app/output_table.h"
#include "app/version_line.h"
#include "core/report/report.h"

namespace klavion::mainwindow {

namespace {

// Qt's own options, which the application object reads and removes later.
const char* const QtOptionsWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                          "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
                                          "geometry", "name", "title", "style", "stylesheet", "qmljsdebugger"};
// These take no value, so the word after one of them stays an argument of its own.
const char* const QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Gives back the code the caller stores in `exitCode`; it doesn't end the program itself. The help
// text is printed through "%s", so that a percent sign in it is not read as a format.
int Usage(const QCommandLineParser& parser, const QString& problem)
{
    report::Line(problem.toStdString());
    std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
    return 2;
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv, const app::PortTables& ports)
{
    const app::OutputTable& outputs = ports.outputs;
    const app::InputTable& inputs = ports.inputs;
    // The parser's help text wants an application object; this one needs no
    // display and is gone before the real one is made.
    QCoreApplication::setApplicationName("klavion");
    QCoreApplication::setApplicationVersion(QString::fromStdString(app::VersionNumber()));
    QCoreApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription("A five-octave MIDI keyboard: play it with the mouse or the computer keyboard.");
    // Qt's options are written with one dash: "-platform" has to be read as "--platform", not as
    // the single letters p, l, a and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption output("output",
                                    "Where the notes go: synth (the built-in synthesizer), jack, alsa or none.",
                                    "output");
    const QCommandLineOption connect("connect",
                                     "With jack or alsa: a destination port to connect to (a JACK port name, an "
                                     "ALSA client:port or client name).",
                                     "port");
    const QCommandLineOption soundFont("soundfont", "With synth: the General MIDI soundfont (.sf2 or .sf3).",
                                       "file");
    const QCommandLineOption input(
        "input",
        "Where notes come in from: jack (port klavion:midi_in), alsa (port midi_in of the sequencer client "
        "klavion-in) or none. What comes in sounds on the output and lights its keys. Unless said, the input follows "
        "a jack or alsa output; with the synthesizer it is alsa when the sequencer is there, else jack when a JACK "
        "server runs, else none.",
        "input");
    const QCommandLineOption inputFrom("input-from",
                                       "With jack or alsa input: a source port to connect from (a JACK port name, "
                                       "an ALSA client:port or client name).",
                                       "port");
    parser.addOptions({output, connect, soundFont, input, inputFrom});
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // The value name "value" makes the parser take the next word along with the option. Without
    // it, "-platform offscreen" would leave "offscreen" as a stray argument, which ends below with
    // code 2.
    for (const char* name : QtOptionsWithValue) {
        QCommandLineOption option(name, "Qt", "value");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : QtFlags) {
        QCommandLineOption option(name, "Qt");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    CommandLine result;
    // parse() only reports a failure, where process() would end the program itself. As it comes
    // before the help check, "--help --bogus" ends with 2 and not 0.
    if (!parser.parse(application.arguments())) {
        result.exitCode = Usage(parser, parser.errorText());
        return result;
    }
    // addHelpOption also registers "help-all", which the option it returns doesn't cover, so it is
    // asked for by name. Both print the same text here.
    if (parser.isSet(help) || parser.isSet("help-all")) {
        std::printf("%s", qPrintable(parser.helpText()));
        result.exitCode = 0;
        return result;
    }
    if (parser.isSet(version)) {
        std::printf("klavion %s\n", app::VersionNumber().c_str());
        result.exitCode = 0;
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.exitCode = Usage(parser, "unexpected argument \"" + parser.positionalArguments().first() + "\"");
        return result;
    }
    const std::string outputName = parser.value(output).toStdString();
    // An option not given has an empty value; the isSet test keeps that from being looked up and
    // refused as an unknown name. The input below is treated likewise.
    if (parser.isSet(output) && outputs.Find(outputName) == nullptr) {
        result.exitCode = Usage(parser, QString::fromStdString("unknown output \"" + outputName +
                                                               "\" (valid: " + outputs.Names() + ")"));
        return result;
    }
    const std::string inputName = parser.value(input).toStdString();
    if (parser.isSet(input) && inputs.Find(inputName) == nullptr) {
        result.exitCode = Usage(parser, QString::fromStdString("unknown input \"" + inputName +
                                                               "\" (valid: " + inputs.Names() + ")"));
        return result;
    }
    // Only options that were given are written; the other fields keep their defaults, which tells
    // them apart for whoever fills in the rest. "--output alsa --connect synth:0" sets output to
    // {"alsa", "--output"} and connect to {"synth:0", "--connect"}, and leaves the soundfont and
    // both input fields alone. Port and file names are passed on unchecked.
    if (parser.isSet(output))
        result.asked.output.output = {outputName, "--output"};
    if (parser.isSet(input))
        result.asked.input.input = {inputName, "--input"};
    if (parser.isSet(inputFrom))
        result.asked.input.from = {parser.value(inputFrom).toStdString(), "--input-from"};
    if (parser.isSet(connect))
        result.asked.output.connect = {parser.value(connect).toStdString(), "--connect"};
    if (parser.isSet(soundFont))
        result.asked.output.soundFont = {parser.value(soundFont).toStdString(), "--soundfont"};
    return result;
}

}  // namespace klavion::mainwindow
