#pragma once
// The header of a family of titles (receivables and payables): one row per
// client or supplier document with the plan that splits it into instalments.
// The plan is confirmed before the header is posted and written with it in
// the header's own apply; deleting the header removes its instalments. Each
// side names its table and fields and fills the hooks below.
#include <platform/finance/titles.h>
#include <platform/register.h>

#include <QHash>
#include <QPair>

namespace platform {
class TnDMPowerParam;
}

namespace kux {

// The names that set one side apart: its header, its instalments and their
// settlements.
struct TnNomesTitulos {
  QString tabela;         // KUXCONTARECEBERCAB
  QString tabelaTitulos;  // KUXCONTARECEBER
  QString tabelaBaixas;   // KUXCONTARECEBERBAIXA
  QString chave;          // CODIGORECEBERCAB, beside CODIGOESCRIT
  QString chaveTitulo;    // CODIGORECEBER
  QString emissao;        // DATALANCAMENTORECCAB
  QString entrada;        // DATAENTRADARECCAB
  QString vencimento;     // DATAVENCTORECCAB: the first due date
  QString valor;          // VALORRECCAB
  QString origem;         // ORIGEMREC
  // The instalment's own fields.
  QString emissaoTitulo;     // DATALANCAMENTOREC
  QString vencimentoTitulo;  // DATAVENCIMENTOREC
  QString valorTitulo;       // VALORREC
  QString saldoTitulo;       // SALDOREC
  QString nominalTitulo;     // NOMINALREC
  QString parcelaTitulo;     // PARCELAREC
  QString situacaoTitulo;    // SITUACAOREC
  int tipoLista = 0;         // TnListaTitulos::TipoLista: 1 receivable, 2 payable
  QString nomeConta;         // "conta a receber", in messages
  QString sufixoLctoCtb;     // the accounting module held for this side
};

class TnKuxDMTituloCab : public platform::TnDMClientDataSet {
 public:
  TnKuxDMTituloCab(const TnNomesTitulos& nomes, QObject* parent);

  void ValidarDado() override;

  // "Gerar Parcelamento": the plan of the current header, confirmed on the
  // plan form (at once without a screen). False when left unconfirmed.
  bool Parcelamento();
  bool TemParcelas() const;
  // "Integração Contábil": the header's entries on the accounting module's form.
  void ExibirIntegracaoContabil();

 protected:
  void ConfigurarTabela(platform::Field* campo) override;
  void nClientDataSetNewRecord() override;
  void nClientDataSetBeforePost() override;
  void nClientDataSetBeforeDelete() override;
  void nDataSetProviderBeforeUpdateRecord(const platform::Delta& delta, bool& applied) override;
  void nClientDataSetAfterApplyUpdates() override;

  /// Checks of the side's own, made before the common ones of the plan.
  virtual void ConferirParcelamento() {}
  /// Whether a confirmation with a screen shows the plan on its form.
  virtual bool PlanoNaTela(const TnListaTitulos& /*lista*/) const { return true; }
  /// The side's own members of the plan, after the common ones are loaded.
  virtual void CompletarTitulo(TnListaTitulos& /*lista*/) const {}
  /// Run by the apply once the plans are written, before the fields are set again.
  virtual void DepoisGravarPlanos() {}
  /// The header's values the accounting module's form is opened with.
  virtual void ParametrosIntegracaoExibida(platform::TnDMPowerParam& lcto) = 0;

  int Escritorio() const;
  int Chave() const;
  const TnNomesTitulos& Nomes() const { return FNomes; }
  // The plan fields in the order the plan reads them.
  QStringList CamposPlano() const;
  // Whether a plan field differs from what was read.
  bool PlanoMudou() const;
  void CarregarTitulo(TnListaTitulos& lista) const;
  // On a changed account, its instalments follow it.
  void AtualizarContaDosTitulos(const platform::Delta& delta, int escritorio, int chave);
  // The plan posted for (escritorio, chave), written now; null when none was.
  const TnListaTitulos* GravarPlanoPendente(int escritorio, int chave);
  // The accounting module of the accounting library, held under the side's
  // suffix; null when it is not installed.
  platform::TnDMPowerParam* DMLctoCtb();

  QObject* FForm = nullptr;
  TnListaTitulos FPlano;
  platform::DataModule* FLctoCtb = nullptr;

 private:
  void DefinirTextoConta(platform::Field& campo, const QString& texto);

  const TnNomesTitulos& FNomes;
  // The plans of the rows posted and not yet applied (an import applies many
  // at once), each written with its header.
  QHash<QPair<int, int>, TnListaTitulos> FPlanosPendentes;
};

// Whether a field differs from the value read, by its type.
bool CampoMudou(const platform::Field& f);

}  // namespace kux
