// TnDMClientDataSet, its form: the hooks that set up the screen (fields,
// standard actions, reports) and the screen's state kept headless, the totals
// under the grid and the print. Part of the class's body, included by
// register.h inside it: not a header of its own.
// Indented as the class body it stands in.
// clang-format off
 public:
  // Hooks a register fills; overrides call the inherited first.
  virtual void AntesConfigurar(QObject* form) {}
  virtual void DepoisConfigurar(QObject* form) {}
  /// With null, the whole record (after open, scroll, insert and cancel);
  /// with a field, that field's dependants (after it changes).
  virtual void ConfigurarCampo(Field* campo) {}
  /// Switches the form's standard actions on or off; a register overrides it
  /// to keep actions off that its own rules forbid.
  virtual void ConfigurarActionForm(const QList<TnActBtnForm>& acoes, bool habilitado);
  /// The reports the form's print action offers; the declaration's by default.
  virtual QStringList PegarRelatorios() const;

  void ChecarConfigurarCampo(Field& campo) { ConfigurarCampo(&campo); }

  // Totals in a panel under the form's grid ("Total Débito"): the form reads
  // each text again whenever the rows, the record or its state change.
  struct TotalizadorCadastro {
    QString caption;
    std::function<QString()> texto;
  };
  void AddTotalizador(TotalizadorCadastro t) { FTotalizadores.push_back(std::move(t)); }
  const std::vector<TotalizadorCadastro>& Totalizadores() const { return FTotalizadores; }

  // Screen state, headless.
  ActionState& AcoesForm() { return FAcoesForm; }
  bool EdEnabledField(const Field& campo) const;
  void EdEnabledField(Field& campo, bool v);
  void EdRequiredField(Field& campo, bool v);
  void EdVisibleField(Field& campo, bool v);
  void EdReadOnlyFieldControl(Field& campo, bool v);
  FieldScreen* EdFindFieldControl(const QString& campo);
  bool GetFormInsercao() const { return nClientDataSet.state() == DataSetState::Insert; }
  bool HouveAlteracoes() const { return nClientDataSet.active() && nClientDataSet.modified(); }
  // "Lançado por <nome> em dd/mm/aaaa hh:mm", kept as the status text.
  QString FormatarNomeDataCadastro(const Field& usuario, const Field& momento, QObject* form = nullptr);
  const QString& TextoStatus() const { return FTextoStatus; }

  // The register has a screen: set when it is configured for a form.
  bool PodeConfigurarVisual() const { return FPodeConfigurarVisual; }
  void SetPodeConfigurarVisual(bool v) { FPodeConfigurarVisual = v; }
  bool AutoInsert() const { return FAutoInsert && FPerfCadNaoTrazNadaManual != 2; }
  void SetAutoInsert(bool v) { FAutoInsert = v; }

  // Prints the rows the dataset shows, in its order, as a table under the
  // report's name (the first of PegarRelatorios when none is named); gives
  // the output's path, or empty when nothing was written.
  QString Imprimir(const QString& relatorio = {});

 protected:
  /// The fields a report prints, in order; empty: every visible one.
  virtual QStringList PegarCamposRelatorio(const QString& relatorio) const { return {}; }
// clang-format on
