#pragma once
// The payables: one header per supplier document with the plan that splits
// it into instalments. A new header is written with its instalments (and
// their accounting) in one database transaction; an "A Vista" one is then
// paid from the account the user chooses.
#include <platform/finance/titulo_cab.h>

class TnKuxDMKUXContaPagarCab : public kux::TnKuxDMTituloCab {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXContaPagarCab(QObject* parent = nullptr);

  static const platform::RegisterDef& Tabela();
  static const kux::TnNomesTitulos& NomesTitulos();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  QString PegarVerificaSelecao() const override;
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;

  // The button on a stored header without instalments: its plan written at once.
  bool GerarParcelamentoGravado();
  // "Replicar conta a pagar": the replication of the current header.
  void ReplicarContaPagar();

  // The replication copies a stored header of exactly one instalment.
  bool PodeReplicar() const;
  // Whether the header has a payment.
  bool TemPagamento() const;
  // The last "A Vista" payment's transaction (0: none was made).
  int UltimaTransacaoAVista() const { return FUltimaTransacaoAVista; }

 protected:
  void ConfigurarAutoValor(platform::Field* campo) override;
  void nClientDataSetNewRecord() override;
  void nClientDataSetBeforeApplyUpdates() override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;
  bool PlanoNaTela(const kux::TnListaTitulos& lista) const override;
  void DepoisGravarPlanos() override;
  void ParametrosIntegracaoExibida(platform::TnDMPowerParam& lcto) override;

 private:
  void HabilitarCampos();
  void PagarAVistaPendentes();
  bool ExisteDocumentoDuplicado() const;
  void GerarContabilizacao(const platform::Delta& delta);

  // Written "A Vista" headers waiting for their payment once committed.
  struct PagamentoAVista {
    int escritorio = 0, chave = 0;
  };
  QList<PagamentoAVista> FAVistaPendentes;
  int FUltimaTransacaoAVista = 0;
};
