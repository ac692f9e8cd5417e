#pragma once
// Parameters of a process: items by alias (case ignored) holding the text a
// control would show, with typed reads, Brazilian text parsing and the
// change/enter/exit events that controls fire and code may fire too.
#include <platform/decimal.h>
#include <platform/picklist.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

enum class TnTipoParam {
  ntpTexto,
  ntpData,  // dd/mm/yyyy
  ntpInteiro,
  ntpDecimal,       // decimal comma
  ntpCheck,         // "1" or "0"
  ntpCombo,         // one value of a list "A Vista=1;A Prazo=2"
  ntpCheckLista,    // ticked values of a list, ";"-separated; "*" marks a child item
  ntpMultiSelecao,  // codes and ranges over a lookup: "1;3;5-7"
  ntpOculto,        // never shown: references set by callers
};

// Declaration of one parameter, as a process states it.
struct ParamDef {
  QString alias{};
  QString caption{};
  TnTipoParam kind = TnTipoParam::ntpTexto;
  int position = 0;
  QString group{};
  QString dictionary{};   // data dictionary entry ("DICDATA", "CODIGOESCRIT" ...)
  QString list{};         // "A Vista=1;A Prazo=2" for combo and check lists
  QString lookupClass{};  // lookup class of a multi-selection or link
  bool required = false;
  QString defaultValue{};
  QString hint{};
  bool visible = true;
  bool enabled = true;
  bool readOnly = false;
  int maxLength = 0;     // 0: no limit
  QString validChars{};  // empty: any character
  // Bounds of a number (integer, decimal, or a text that reads as one); left
  // empty they come from the dictionary entry.
  QVariant rangeMin{};
  QVariant rangeMax{};
  QString rangeMessage{};
  bool mascarado = false;  // typed characters shown as "*" (a password)
};

// A parameter's list marks its children: ParsePickList(text, ListaFilhos::Marcados).
using ParamListItem = PickItem;
// "1;3;5-7" (a "," also separates) into closed ranges; anything else raises
// Error "Seleção inválida: <texto>". Empty text gives no range.
std::vector<std::pair<qint64, qint64>> LerSelecaoMultipla(const QString& text);

class TnpqPowerParam;

class TnpqParamItem {
 public:
  TnpqParamItem(TnpqPowerParam* owner, ParamDef def);

  const QString& alias() const { return FDef.alias; }
  const QString& caption() const { return FDef.caption; }
  // Caption for messages; the alias when there is none.
  QString titulo() const { return FDef.caption.isEmpty() ? FDef.alias : FDef.caption; }
  TnTipoParam kind() const { return FDef.kind; }
  int position() const { return FDef.position; }
  const QString& group() const { return FDef.group; }
  const QString& dictionary() const { return FDef.dictionary; }
  const QString& lookupClass() const { return FDef.lookupClass; }
  const QString& hint() const { return FDef.hint; }
  const QString& defaultValue() const { return FDef.defaultValue; }
  int maxLength() const { return FDef.maxLength; }
  const QVariant& rangeMin() const { return FDef.rangeMin; }
  const QVariant& rangeMax() const { return FDef.rangeMax; }
  const QString& validChars() const { return FDef.validChars; }
  bool mascarado() const { return FDef.mascarado; }
  const QList<ParamListItem>& itens() const { return FItens; }

  bool required() const { return FRequired; }
  bool enabled() const { return FEnabled; }
  bool visible() const { return FVisible; }
  bool readOnly() const { return FDef.readOnly; }
  void SetRequired(bool v);
  void SetEnabled(bool v);
  void SetVisible(bool v);
  void SetMaxLength(int v) { FDef.maxLength = v; }
  void SetValidChars(const QString& v) { FDef.validChars = v; }
  // Replaces a combo's or check list's items ("A=1;B=2", or one "caption=value"
  // a line); a value the new list lacks is cleared. No change event.
  void SetItens(const QString& list);

  // Typed reads. Empty text reads as 0, a null date, false; text that is not
  // of the kind asked raises EnParam with this item.
  QString GetAsString() const { return FTexto; }
  qint64 GetAsInteger() const;
  Decimal GetAsDecimal() const;
  QDate GetAsDate() const;
  bool GetAsBoolean() const { return FTexto == QLatin1String("1"); }
  // Typed by kind (QDate, qint64, Decimal, bool, text); null when empty.
  QVariant GetAsVariant() const;
  bool isEmpty() const { return FTexto.trimmed().isEmpty(); }
  // Ranges of a multi-selection.
  std::vector<std::pair<qint64, qint64>> intervalos() const { return LerSelecaoMultipla(FTexto); }
  // Ticked values of a check list.
  QStringList valoresMarcados() const;

  // Setting from code: Brazilian text (dd/mm/yyyy, decimal comma, a combo's
  // value or caption) checked against the kind; EnParam on bad text. No event.
  void SetAsString(const QString& text);
  void SetAsVariant(const QVariant& value);
  void SetAsInteger(qint64 v) { SetAsString(QString::number(v)); }
  void SetAsDate(const QDate& v);
  void SetAsDecimal(const Decimal& v);
  void SetAsBoolean(bool v) { SetAsString(v ? QStringLiteral("1") : QStringLiteral("0")); }
  void Clear();

  // What a control does when the user types: set, then fire the change event
  // when the text really changed.
  void SetTextoControle(const QString& text);
  void DoChange();
  void DoEnter();
  void DoExit();

  // The control's button ("..."), bound by the process.
  void SetOnButtonClick(std::function<void(TnpqParamItem&)> handler) { FOnButtonClick = std::move(handler); }
  bool TemOnButtonClick() const { return static_cast<bool>(FOnButtonClick); }
  void ClicarBotao();

 private:
  QString Normalizar(const QString& text) const;
  void VerificarFaixa(const Decimal& valor, const QString& texto) const;
  void Avisar();

  TnpqPowerParam* FOwner;
  ParamDef FDef;
  QList<ParamListItem> FItens;
  QString FTexto;
  bool FRequired;
  bool FEnabled;
  bool FVisible;
  std::function<void(TnpqParamItem&)> FOnButtonClick;
};

class TnpqPowerParam {
 public:
  using Evento = std::function<void(TnpqParamItem&)>;

  TnpqPowerParam() = default;
  TnpqPowerParam(const TnpqPowerParam&) = delete;
  TnpqPowerParam& operator=(const TnpqPowerParam&) = delete;

  // Raises Error when the alias exists already (case ignored).
  TnpqParamItem& AddParam(ParamDef def);
  TnpqParamItem& AddParam(const QString& alias, const QVariant& value, const QString& caption = {},
                          const QString& dictionary = {});
  // Raises Error for an unknown alias.
  TnpqParamItem& Param(const QString& alias);
  const TnpqParamItem& Param(const QString& alias) const;
  TnpqParamItem* ParamUnCheck(const QString& alias);
  const TnpqParamItem* ParamUnCheck(const QString& alias) const;
  // Headless, the item is its own control; null when absent.
  TnpqParamItem* EdFindFieldControl(const QString& alias) { return ParamUnCheck(alias); }
  void EdEnabledField(const QString& alias, bool v) { Param(alias).SetEnabled(v); }
  void EdRequiredField(const QString& alias, bool v) { Param(alias).SetRequired(v); }
  void EdVisibleField(const QString& alias, bool v) { Param(alias).SetVisible(v); }

  // In declaration order.
  std::vector<TnpqParamItem*> items() const;
  // As a form shows them: by group (first appearance), then position.
  std::vector<TnpqParamItem*> itemsNaOrdemDoForm() const;
  int count() const { return static_cast<int>(FItens.size()); }

  // An enabled, required item left empty raises EnParam "Informe <caption>.".
  void VerificarObrigatorios() const;
  // Values of the aliases both objects have (callers hand a process their
  // parameters this way).
  void CopiarDe(const TnpqPowerParam& outro);

  // An ini file; a relative name lives beside the settings file
  // ($ZULI_SETTINGS), so that each installation remembers its own.
  // One section per layout; hidden items are never written.
  void SaveParamToFile(const QString& fileName, const QString& section) const;
  // Values that no longer fit their item are skipped.
  void LoadParamFromFile(const QString& fileName, const QString& section);
  static QString CaminhoArquivo(const QString& fileName);
  // "class name_L<layout>.npr"
  static QString NomeArquivo(const QString& className, const QString& layout);

  // Single handlers, as a form resource binds them.
  Evento OnParamChange;
  Evento OnParamEnter;
  Evento OnParamExit;
  // The parameter form mirrors every state change of an item.
  int addObserver(Evento observer);
  void removeObserver(int id);

 private:
  friend class TnpqParamItem;
  void ItemAlterado(TnpqParamItem& item);

  std::vector<std::unique_ptr<TnpqParamItem>> FItens;
  std::vector<std::pair<int, Evento>> FObservers;
  int FProximoObserver = 1;
};

// Keeps a parameter set from reacting to changes for a scope: its change,
// enter and exit handlers are off until the guard goes, also on error.
class ParametrosSemEventos {
 public:
  explicit ParametrosSemEventos(TnpqPowerParam& params)
      : FParams(params),
        FChange(std::exchange(params.OnParamChange, {})),
        FEnter(std::exchange(params.OnParamEnter, {})),
        FExit(std::exchange(params.OnParamExit, {})) {}
  ~ParametrosSemEventos() {
    FParams.OnParamChange = std::move(FChange);
    FParams.OnParamEnter = std::move(FEnter);
    FParams.OnParamExit = std::move(FExit);
  }
  ParametrosSemEventos(const ParametrosSemEventos&) = delete;
  ParametrosSemEventos& operator=(const ParametrosSemEventos&) = delete;

 private:
  TnpqPowerParam& FParams;
  TnpqPowerParam::Evento FChange, FEnter, FExit;
};

}  // namespace platform
