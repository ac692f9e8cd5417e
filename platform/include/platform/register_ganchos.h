#pragma once
// The hooks a register fills, all in one base: its declaration and the
// selection it opens by; its screen (register_formulario.h keeps the screen's
// state); the checks and values of a row before it posts and the dataset's and
// the provider's events around the post and the apply; the links' answers and
// the paired lookup's synchronisation. Overrides call the inherited first. A
// part of register.h, which includes it: include that one.

namespace platform {

class GanchosCadastro : public TelaCadastro {
 public:
  virtual ~GanchosCadastro() = default;

  virtual const RegisterDef& Definicao() const = 0;
  virtual QString PegarVerificaSelecao() const;
  virtual int PegarTipoObjeto() const { return 1; }
  virtual QString ChavePrimaria() const;

  // The screen.
  virtual void AntesConfigurar(QObject* form) {}
  virtual void DepoisConfigurar(QObject* form) {}
  /// With null, the whole record (after open, scroll, insert and cancel);
  /// with a field, that field's dependants (after it changes).
  virtual void ConfigurarCampo(Field* campo) {}
  void ChecarConfigurarCampo(Field& campo) { ConfigurarCampo(&campo); }
  /// Switches the form's standard actions on or off; a register overrides it
  /// to keep actions off that its own rules forbid.
  virtual void ConfigurarActionForm(const QList<TnActBtnForm>& acoes, bool habilitado);
  /// The reports the form's print action offers; the declaration's by default.
  virtual QStringList PegarRelatorios() const;

  /// After the built-in checks, on every path (importing too: a register that
  /// lifts a rule for an import tests FImportacao itself); refuses with EnField.
  virtual void ValidarDado() {}
  void ChecarConfigurarAutoValor(Field& campo) { ConfigurarAutoValor(&campo); }

  /// On the paired lookup, once per row origem's apply wrote: copy for an
  /// inserted or changed row (origem's cursor stands on it), delete for a
  /// deleted one; origem.SincroLinha() gives the row. A lookup that keeps the
  /// defaults is re-read instead, after DepoisSincronizar.
  virtual void SincroCopiarDados(TnDMClientDataSet& origem);
  virtual void SincroDeletar(TnDMClientDataSet& origem);
  // The field of this detail that holds the master's key field `chaveDoMestre`:
  // the same name, unless the detail's table calls it otherwise.
  virtual QString CampoDaChaveMestre(const QString& chaveDoMestre) const { return chaveDoMestre; }

 protected:
  GanchosCadastro() = default;

  // Hooks only the base calls.
  virtual void ConfigurarTabela(Field* campo) {}
  /// Conditions on T_T a register adds to every statement it opens (rights,
  /// for instance), each joined to the rest with "and" under one "where";
  /// never values of users.
  virtual QStringList CondicoesDoRegistro() const { return {}; }
  /// The fields a report prints, in order; empty: every visible one.
  virtual QStringList PegarCamposRelatorio(const QString& relatorio) const { return {}; }

  /// With null, the record before it posts: user stamps and ORIGEMDADO.
  virtual void ConfigurarAutoValor(Field* campo);
  virtual void ConfigurarAutoRequerido(Field* campo) {}
  /// True when the register numbered the auto-increment field itself.
  virtual bool DMAutoIncrementarCheck(Field& campo) { return false; }

  // Dataset and provider handlers.
  virtual void nClientDataSetAfterOpen() { ConfigurarCampo(nullptr); }
  virtual void nClientDataSetNewRecord();
  virtual void nClientDataSetAfterInsert() { ConfigurarCampo(nullptr); }
  virtual void nClientDataSetBeforeEdit() {}
  virtual void nClientDataSetBeforePost();
  virtual void nClientDataSetAfterPost();
  virtual void nClientDataSetBeforeCancel() {}
  virtual void nClientDataSetAfterCancel() { ConfigurarCampo(nullptr); }
  virtual void nClientDataSetBeforeDelete() {}
  virtual void nClientDataSetAfterDelete();
  virtual void nClientDataSetAfterScroll() { ConfigurarCampo(nullptr); }
  // Before an apply writes its first row.
  virtual void nClientDataSetBeforeApplyUpdates() {}
  // After an apply that wrote, once the paired lookups are synchronised.
  virtual void nClientDataSetAfterApplyUpdates() {}
  virtual void nDataSetProviderBeforeUpdateRecord(const Delta& delta, bool& applied) {}
  virtual void nDataSetProviderAfterUpdateRecord(const Delta& delta) {}
  virtual void nDataSetProviderReconcileError(const Delta& delta, const QString& erro, UpdateKind kind,
                                              ReconcileAction& acao) {}

  /// After the paired lookup's Sincro operations for one apply.
  virtual void DepoisSincronizar() {}
  /// The answer a register already has for the link of `campo` on the record
  /// being posted (a batch that asked ExistemNaLigacao for its rows): true
  /// passes, false refuses with the link's message, empty asks the lookup.
  virtual std::optional<bool> LigacaoConhecida(const Field& campo) { return std::nullopt; }

 private:
  TnDMClientDataSet& Cadastro();
};

}  // namespace platform
