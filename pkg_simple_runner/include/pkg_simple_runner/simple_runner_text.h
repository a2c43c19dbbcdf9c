/*
 * Holds the runner's wording as string-returning methods behind an abstract class, with one
 * English and one Dutch implementation. None of the classes has data members: a call builds its
 * string from literals and, where it takes an argument, from that argument. Callers get an
 * implementation through lookupSimpleRunnerText and hold it by the base type. WorkerParameters
 * carries that pointer to the worker, so a run keeps the language it started with even when the
 * active language changes meanwhile.
 */
#pragma once

#include <memory>
#include <string>

// The runner framework's own texts in one language. Instances are immutable
// and may be shared between threads: a run hands the texts of its start to
// the worker.
class SimpleRunnerText {
 public:
  // Lets an implementation be destroyed through a pointer to this base, so holders need not know
  // which language they have.
  virtual ~SimpleRunnerText() = default;

  // The language code the texts are written in ("en", "nl").
  virtual std::string languageCode() const = 0;

  // These methods are pure virtual, so a text added here has to be added to both language classes
  // before either can be instantiated again. Results are returned by value: a caller may keep or
  // change its string without affecting the shared instance.
  virtual std::string startProcessing() const = 0;
  // WorkerPort posts this text as an error line when the runner's AbortEvent arrives, so the
  // wording has to read well in a log too.
  virtual std::string abortProcessing() const = 0;
  virtual std::string preparing() const = 0;
  virtual std::string processing() const = 0;
  virtual std::string ready() const = 0;
  // The ready line with the run's duration text.
  virtual std::string readyTimed(const std::string& duration) const = 0;
  virtual std::string error() const = 0;
  virtual std::string processingAborted() const = 0;
  virtual std::string completedWithErrors() const = 0;
  virtual std::string completedWithWarnings() const = 0;
  // The two header texts take no argument and end at the word for sheet, so a caller that wants to
  // name the sheet has to append it.
  virtual std::string duplicateHeadersDetected() const = 0;
  virtual std::string missingHeadersDetected() const = 0;
  virtual std::string missingSheetsDetected() const = 0;
  // The reports of written files, with the file's path.
  virtual std::string createdTopvel(const std::string& path) const = 0;
  // The path goes in exactly as passed, after a colon and a blank; it is not quoted, shortened or
  // checked.
  virtual std::string createdEtiketten(const std::string& path) const = 0;
  virtual std::string createdPicklists(const std::string& path) const = 0;
  virtual std::string createdStack(const std::string& path) const = 0;
  virtual std::string projectRootLabel() const = 0;
  virtual std::string selectProjectRootFolder() const = 0;
  virtual std::string brewUpgradeHint() const = 0;
  // A complete message with its own "Error: " prefix, in Dutch as well; putting error() in front
  // of it would announce the error twice.
  virtual std::string sqlServiceAddressInUse() const = 0;
  // The names a screen reader gives to the runner page's parts.
  virtual std::string starting() const = 0;
  virtual std::string breadcrumbs() const = 0;
  virtual std::string progress() const = 0;
  virtual std::string secondaryProgress() const = 0;
  virtual std::string header() const = 0;
  virtual std::string content() const = 0;
  virtual std::string run() const = 0;
  virtual std::string actions() const = 0;
  virtual std::string footer() const = 0;
  // The feedback screen.
  virtual std::string screenshot() const = 0;
  virtual std::string comment() const = 0;
  virtual std::string undo() const = 0;
  virtual std::string clear() const = 0;
  virtual std::string cancel() const = 0;
  virtual std::string send() const = 0;
};

// The texts are literals inside the overrides, so an instance needs no loading step and no
// resource file, and there is nothing to initialise before the first call.
class SimpleRunnerTextEn : public SimpleRunnerText {
 public:
  // Only the language, without a region: a locale such as "en_GB" still reports "en" here.
  std::string languageCode() const override { return "en"; }
  std::string startProcessing() const override { return "Start processing"; }
  std::string abortProcessing() const override { return "Abort processing"; }
  std::string preparing() const override { return "Preparing"; }
  std::string processing() const override { return "Processing"; }
  std::string ready() const override { return "Ready"; }
  // The duration is inserted unchanged. With the output of formattedRunDuration, 65 250 ms gives
  // "Ready (0:01:05.250000)", and a run without a time gives "Ready (--)".
  std::string readyTimed(const std::string& duration) const override {
    return "Ready (" + duration + ")";
  }
  std::string error() const override { return "Error"; }
  std::string processingAborted() const override {
    return "Processing is aborted, output may be incomplete (or removed)!";
  }
  std::string completedWithErrors() const override { return "Completed with errors"; }
  std::string completedWithWarnings() const override { return "Completed with warnings"; }
  std::string duplicateHeadersDetected() const override {
    return "Duplicate headers detected in sheet";
  }
  std::string missingHeadersDetected() const override {
    return "Missing headers detected in sheet";
  }
  std::string missingSheetsDetected() const override { return "Missing sheets detected"; }
  // The method name keeps the Dutch noun but the English text translates it: "/out/a.pdf" gives
  // "Created cover sheet: /out/a.pdf". The etiketten line below leaves its noun untranslated.
  std::string createdTopvel(const std::string& path) const override {
    return "Created cover sheet: " + path;
  }
  std::string createdEtiketten(const std::string& path) const override {
    return "Created etiketten: " + path;
  }
  std::string createdPicklists(const std::string& path) const override {
    return "Created picklists: " + path;
  }
  std::string createdStack(const std::string& path) const override {
    return "Created stack: " + path;
  }
  std::string projectRootLabel() const override { return "Project root"; }
  std::string selectProjectRootFolder() const override { return "Select project root folder"; }
  std::string brewUpgradeHint() const override {
    // The two adjacent literals are joined without a separator, so the blank that ends the first
    // one is what keeps `brew upgrade` two words.
    return "Please consider updating your brew dependencies in a terminal with the `brew "
           "upgrade` command...";
  }
  std::string sqlServiceAddressInUse() const override {
    return "Error: Cannot start SQL service connector. Address already in use.";
  }
  std::string starting() const override { return "Starting"; }
  std::string breadcrumbs() const override { return "Breadcrumbs"; }
  std::string progress() const override { return "Progress"; }
  std::string secondaryProgress() const override { return "Secondary progress"; }
  std::string header() const override { return "Header"; }
  std::string content() const override { return "Content"; }
  std::string run() const override { return "Run"; }
  std::string actions() const override { return "Actions"; }
  std::string footer() const override { return "Footer"; }
  std::string screenshot() const override { return "Screenshot"; }
  std::string comment() const override { return "Comment"; }
  std::string undo() const override { return "Undo"; }
  std::string clear() const override { return "Clear"; }
  std::string cancel() const override { return "Cancel"; }
  std::string send() const override { return "Send"; }
};

// Mirrors the English class text for text. The `override` on each method makes a renamed or
// changed base method a compile error here, rather than a Dutch text that is silently no longer
// used.
class SimpleRunnerTextNl : public SimpleRunnerText {
 public:
  std::string languageCode() const override { return "nl"; }
  std::string startProcessing() const override { return "Start verwerking"; }
  std::string abortProcessing() const override { return "Stop verwerking"; }
  std::string preparing() const override { return "Voorbereiden"; }
  std::string processing() const override { return "Verwerken"; }
  std::string ready() const override { return "Klaar"; }
  // Same shape as the English line, with the duration again inserted as given: "--" becomes "Klaar
  // (--)".
  std::string readyTimed(const std::string& duration) const override {
    return "Klaar (" + duration + ")";
  }
  std::string error() const override { return "Fout"; }
  std::string processingAborted() const override {
    return "Verwerking is afgebroken, de uitvoer kan onvolledig zijn (of verwijderd)!";
  }
  std::string completedWithErrors() const override { return "Voltooid met fouten"; }
  std::string completedWithWarnings() const override { return "Voltooid met waarschuwingen"; }
  std::string duplicateHeadersDetected() const override {
    return "Dubbele headers gedetecteerd in werkblad";
  }
  std::string missingHeadersDetected() const override {
    return "Ontbrekende headers gedetecteerd in werkblad";
  }
  std::string missingSheetsDetected() const override {
    return "Ontbrekende werkbladen gedetecteerd";
  }
  // Dutch puts the noun before the verb: "/out/a.pdf" gives "Topvel gemaakt: /out/a.pdf". That is
  // why each report is a whole method per language and not a shared "Created" joined to a noun.
  std::string createdTopvel(const std::string& path) const override {
    return "Topvel gemaakt: " + path;
  }
  std::string createdEtiketten(const std::string& path) const override {
    return "Etiketten gemaakt: " + path;
  }
  std::string createdPicklists(const std::string& path) const override {
    return "Picklists gemaakt: " + path;
  }
  std::string createdStack(const std::string& path) const override {
    return "Stack gemaakt: " + path;
  }
  std::string projectRootLabel() const override { return "Project basis"; }
  std::string selectProjectRootFolder() const override { return "Selecteer project basis folder"; }
  std::string brewUpgradeHint() const override {
    // As in the English text, the blank before the closing quote separates the two joined
    // literals; here it stands between "commando" and the quoted command.
    return "Overweeg het updaten van uw brew-afhankelijkheden door in een terminal het commando "
           "`brew upgrade` uit te voeren...";
  }
  std::string sqlServiceAddressInUse() const override {
    return "Error: Kan de SQL service connector niet starten. Het adres is al in gebruik.";
  }
  std::string starting() const override { return "Opstarten"; }
  std::string breadcrumbs() const override { return "Kruimelpad"; }
  std::string progress() const override { return "Voortgang"; }
  // Worded as progress within the step, which is more explicit than the English "Secondary
  // progress"; the two are not literal translations of each other.
  std::string secondaryProgress() const override { return "Voortgang binnen de stap"; }
  std::string header() const override { return "Kopbalk"; }
  std::string content() const override { return "Inhoud"; }
  // A noun, because it names a part of the page; processing() uses the verb form "Verwerken" for
  // the activity.
  std::string run() const override { return "Verwerking"; }
  std::string actions() const override { return "Acties"; }
  std::string footer() const override { return "Voettekst"; }
  std::string screenshot() const override { return "Schermafbeelding"; }
  std::string comment() const override { return "Opmerking"; }
  std::string undo() const override { return "Ongedaan maken"; }
  std::string clear() const override { return "Wissen"; }
  std::string cancel() const override { return "Annuleren"; }
  std::string send() const override { return "Versturen"; }
};

// The texts of a locale ("en_GB", "nl-NL", "en"), chosen by its language
// code; a deprecated code counts as its replacement. Any other language
// throws std::runtime_error.
std::shared_ptr<const SimpleRunnerText> lookupSimpleRunnerText(const std::string& locale);
