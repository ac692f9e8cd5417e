#pragma once
// The screen of a register, kept headless: the form's standard actions, each
// field's state, the totals under the grid and the status text, which the
// form mirrors. A part of register.h, which includes it: include that one.

namespace platform {

class TnDMClientDataSet;

class TelaCadastro {
 public:
  // Totals in a panel under the form's grid ("Total Débito"): the form reads
  // each text again whenever the rows, the record or its state change.
  struct TotalizadorCadastro {
    QString caption;
    std::function<QString()> texto;
  };
  void AddTotalizador(TotalizadorCadastro t) { FTotalizadores.push_back(std::move(t)); }
  const std::vector<TotalizadorCadastro>& Totalizadores() const { return FTotalizadores; }

  ActionState& AcoesForm() { return FAcoesForm; }
  bool EdEnabledField(const Field& campo) const;
  void EdEnabledField(Field& campo, bool v);
  void EdRequiredField(Field& campo, bool v);
  void EdVisibleField(Field& campo, bool v);
  void EdReadOnlyFieldControl(Field& campo, bool v);
  FieldScreen* EdFindFieldControl(const QString& campo);
  bool GetFormInsercao() const;
  bool HouveAlteracoes() const;
  // "Lançado por <nome> em dd/mm/aaaa hh:mm", kept as the status text.
  QString FormatarNomeDataCadastro(const Field& usuario, const Field& momento, QObject* form = nullptr);
  const QString& TextoStatus() const { return FTextoStatus; }

  // The register has a screen: set when it is configured for a form.
  bool PodeConfigurarVisual() const { return FPodeConfigurarVisual; }
  void SetPodeConfigurarVisual(bool v) { FPodeConfigurarVisual = v; }
  bool AutoInsert() const;
  void SetAutoInsert(bool v) { FAutoInsert = v; }

 protected:
  TelaCadastro() = default;
  ~TelaCadastro() = default;

 private:
  const TnDMClientDataSet& Cadastro() const;
  TnDMClientDataSet& Cadastro();

  ActionState FAcoesForm;
  std::vector<TotalizadorCadastro> FTotalizadores;
  QString FTextoStatus;
  bool FPodeConfigurarVisual = false;
  bool FAutoInsert = true;
};

}  // namespace platform
