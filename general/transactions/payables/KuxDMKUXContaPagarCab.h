#pragma once
// The payables: one header per supplier document with the plan that splits
// it into instalments. A new header is written with its instalments (and
// their accounting) in one database transaction; an "A Vista" one is then
// paid from the account the user chooses.
#include <platform/finance/titles.h>
#include <platform/register.h>

#include <QHash>
#include <QPair>

class TnKuxDMKUXContaPagarCab : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXContaPagarCab(QObject* parent = nullptr);

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  QString PegarVerificaSelecao() const override;
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;

  // "Gerar Parcelamento": the plan of the current header, confirmed on the
  // plan form (or at once for "A Vista" and without a screen). False when
  // refused or left unconfirmed.
  bool Parcelamento();
  // The button on a stored header without instalments: its plan written at once.
  bool GerarParcelamentoGravado();
  // "Replicar conta a pagar": the replication of the current header.
  void ReplicarContaPagar();
  void AbrirIntegracaoContabil();

  // The replication copies a stored header of exactly one instalment.
  bool PodeReplicar() const;
  // Whether the header has instalments, a payment.
  bool TemParcelas() const;
  bool TemPagamento() const;
  // The last "A Vista" payment's transaction (0: none was made).
  int UltimaTransacaoAVista() const { return FUltimaTransacaoAVista; }

 protected:
  void ConfigurarTabela(platform::Field* campo) override;
  void ConfigurarAutoValor(platform::Field* campo) override;
  void nClientDataSetNewRecord() override;
  void nClientDataSetBeforePost() override;
  void nClientDataSetBeforeDelete() override;
  void nClientDataSetBeforeApplyUpdates() override;
  void nClientDataSetAfterApplyUpdates() override;
  void nDataSetProviderBeforeUpdateRecord(const platform::Delta& delta, bool& applied) override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;

 private:
  void HabilitarCampos();
  void PagarAVistaPendentes();
  void DefinirTextoConta(platform::Field& campo, const QString& texto);
  bool ExisteDocumentoDuplicado() const;
  void CarregarTitulo(kux::TnListaTitulos& lista) const;
  void IntegrarPagamentoAVista();
  void GerarContabilizacao(const platform::Delta& delta);
  int Escritorio() const;
  int Chave() const;

  QObject* FForm = nullptr;
  // The last plan confirmed, and the plans of the rows posted and not yet
  // applied (an import applies many at once), each written with its header.
  kux::TnListaTitulos FPlano;
  QHash<QPair<int, int>, kux::TnListaTitulos> FPlanosPendentes;
  // Set while the header itself is deleted: its instalments go with it.
  bool FExcluindo = false;
  // Written "A Vista" headers waiting for their payment once committed.
  struct PagamentoAVista {
    int escritorio = 0, chave = 0;
  };
  QList<PagamentoAVista> FAVistaPendentes;
  int FUltimaTransacaoAVista = 0;
  platform::DataModule* FLctoCtb = nullptr;
};
