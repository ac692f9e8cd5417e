#pragma once
// The general receivables: one header per client document with the plan that
// splits it into instalments. A new header is written with its instalments,
// their boletos or promissory notes and its accounting in one database
// transaction; later changes of the boleto configuration, the revenue account
// or the document type carry on to the instalments in the header's own.
#include <platform/finance/titulo_cab.h>
#include <platform/process.h>

#include <functional>

class TnKuxDMKuxContaReceberCab : public kux::TnKuxDMTituloCab {
  Q_OBJECT
 public:
  explicit TnKuxDMKuxContaReceberCab(QObject* parent = nullptr);
  ~TnKuxDMKuxContaReceberCab() override;

  static const platform::RegisterDef& Tabela();
  static const kux::TnNomesTitulos& NomesTitulos();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  QString PegarVerificaSelecao() const override { return QStringLiteral("CODIGOESCRIT"); }
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;

  // "Imprimir Boletos/Promissórias": the notes of a promissory header, else
  // the boletos of its open instalments; the report's path, empty when
  // nothing was printed.
  QString Boletos();

  // True while the receivable is free of settlements: no write-off and no
  // transaction link. The account and the boleto configuration follow it.
  bool TemRegistroBaixa() const;
  // The boleto codes of the header's open instalments, ";"-separated.
  QString GetListaBoleto() const;

  // Texts of the document number the titles carry: "NF/1/123".
  static QString TextoDocumento(const QString& especie, const QString& serie, int numero);
  // Runs a register's rules; on import a field's refusal also names its
  // field, as the screen shows the refusal at it.
  static void RegrasNomeandoCampo(const platform::Dataset& ds, bool importacao, const std::function<void()>& regras);
  // Runs a step over a batch of boletos and ends the batch, also when the step
  // failed; the list is left empty.
  static void EmLoteDeBoletos(kux::TnListaTitulos& lista, const std::function<void()>& passo);

 protected:
  void nClientDataSetBeforePost() override;
  void nClientDataSetAfterDelete() override;
  void nClientDataSetBeforeApplyUpdates() override;
  void nClientDataSetAfterApplyUpdates() override;
  void nDataSetProviderBeforeUpdateRecord(const platform::Delta& delta, bool& applied) override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;
  void ConferirParcelamento() override;
  void CompletarTitulo(kux::TnListaTitulos& lista) const override;
  void DepoisGravarPlanos() override;
  void ParametrosIntegracaoExibida(platform::TnDMPowerParam& lcto) override;

 private:
  void HabilitarCampos();
  bool PlanoAberto() const;
  bool BotaoImprimirHabilitado() const;
  void GerarContabilizacaoKux(const platform::Delta& delta);
  static void SetarParametrosIntegracaoCtb(platform::TnDMPowerParam& lcto, const QVariant& escritorio,
                                           const QVariant& chave, const QVariant& cliente, const QDate& emissao,
                                           const platform::Decimal& valor);
  void AtualizarDetalhes();
  int TipoDoc() const;
  int CfgBoleto() const;

  // Boletos and promissory notes of a stored header, inside its apply.
  bool VerificarBoletos(const platform::Delta& delta);
  void GerarTitulos(const platform::Delta& delta, kux::TnListaTitulos& lista);
  void CriarBoletos(const platform::Delta& delta);
  void RecriarBoletos(const platform::Delta& delta);
  void ExcluirBoletos(int escritorio, int chave);
  bool VerificarNotasPromissorias(const platform::Delta& delta);
  void CriarNotaPromissoria(int escritorio, int chave);
  void ExcluirPromissoria(int escritorio, int chave);

  // Set by an apply that inserted a header or made boletos or notes.
  bool FImprimirBoleto = false;
};
