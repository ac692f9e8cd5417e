#pragma once
// "Integrar Duplicatas Pagar / Receber": one office's payables, receivables,
// payments and receipts of a period rebuilt as the fiscal module's trade bills,
// one transaction per stage. Rows the fiscal module holds of any other origin
// were typed there by hand and win.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/process.h>

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QStringList>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

class TZuliDpIntegrarDuplicatas : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDpIntegrarDuplicatas();

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
  QString PegarTituloForm() const override { return QStringLiteral("Integrar Duplicatas Pagar / Receber"); }

  // Instalment text of the company's trade-bill form: 2 letters (bijective
  // base 26: 1 A, 26 Z, 27 AA, 703 AAA), any other two digits at least.
  // Instalment 0 or below has no text: raises naming the document.
  static QString PegarNumeroParcela(qint64 numero, int forma, const QString& documento = {});
  // Area code and number of a phone text, from its digits; null when unreadable.
  struct Fone {
    QVariant ddd, numero;
  };
  static Fone SepararFone(const QString& texto);

  // Every manual-row check and statement of the last run, values as literals.
  const QStringList& LogComandos() const { return FLog; }
  int ConsultasVerificacao() const { return FConsultas; }
  bool EntradasCarregadas() const { return FEntradasCarregadas; }
  bool ParcelasCarregadas() const { return FParcelasCarregadas; }

  // One inbound or outbound trade bill with its single instalment.
  struct Duplicata {
    int empresa = 0, pessoa = 0, estab = 0;
    QString numero;  // right-aligned in 25
    QString parcela;
    QDate data, vencimento;
    platform::Decimal valor, bruto;
    qint64 chaveLctoFis = 0;  // LCTOFISENT or LCTOFISSAI, 0: none
    QVariant nfse;            // outbound: the invoice's NFS-e number, null when none
  };
  // One payment or receipt of a trade-bill instalment.
  struct Pagamento {
    int empresa = 0, pessoa = 0, estab = 0;
    qint64 chaveDuplicata = 0;
    QString numero, parcela;
    int seq = 0;
    QDate data;
    platform::Decimal tarifa, pago, juros, multa, desconto, valorParcela, bruto;
    qint64 chaveLctoFisSai = 0;
  };

 private:
  struct Linha {
    QSqlRecord r;
    int pessoa = 0;
  };
  void CarregarParametros();
  void CarregarEntradas();
  void CarregarParcelasEntrada();
  void IntegrarContasPagar();
  void IntegrarContasReceber();
  void IntegrarPagamentos();
  void IntegrarRecebimentos();

  std::vector<Linha> Ler(const QString& sql, const QVariantList& binds);
  void ValidarPessoas(std::vector<Linha>& linhas, bool gravarRetorno);
  int PegarCodigoPessoa(int pessoaFin, const QString& inscricao, const QString& uf);
  int ProcurarPessoaFiscal(const QString& inscricao, const QString& uf);
  int InserirPessoaFiscal(int pessoaFin);

  qint64 PegarChaveLctoFisEnt(int empresa, int estab, const QString& serie, qint64 numero, int pessoa,
                              const QDate& data) const;
  void ValidarLancamentosManuaisEnt(std::vector<Duplicata>& lista, const QString& tipo);
  void ValidarLancamentosManuaisEntPgto(std::vector<Pagamento>& lista, const QString& rotulo);
  void ValidarLancamentosManuaisSai(std::vector<Duplicata>& lote);
  void ValidarLancamentosManuaisSaiPgto(std::vector<Pagamento>& lista);
  void GerarDuplicatasEnt(const std::vector<Duplicata>& lista, const QString& tipo);
  void GerarPagamentoEnt(const Pagamento& p);
  void GerarDuplicataSai(const Duplicata& d);
  void GerarRecebimento(const Pagamento& p);
  void GerarRecebimentosRetidos(const std::vector<Pagamento>& lista);
  void GravarComandos(const QString& titulo);
  void Resumo(int total, const QString& sucesso, const QString& nada);
  void Aviso(const QString& texto);
  QSqlQuery Verificar(const QString& sql, const QVariantList& binds);
  void Comando(const QString& sql, const QVariantList& binds);
  bool Escolhido(int tipo) const;
  QDate FimDoMes() const { return QDate(FDataFinal.year(), FDataFinal.month(), FDataFinal.daysInMonth()); }

  int FCodigoEscrit = 0, FEmpresa = 0, FEstab = 0, FUsuario = 0;
  QDate FDataInicial, FDataFinal;
  QString FTipos;
  QDateTime FAgora;
  platform::TBlockCommand FComandos;
  QStringList FLog;
  int FConsultas = 0;
  bool FEntradasCarregadas = false, FParcelasCarregadas = false;

  // LCTOFISENT of the period: (company, establishment, series, number, person) -> (date, key) by date.
  using ChaveEnt = std::tuple<int, int, QString, qint64, int>;
  std::map<ChaveEnt, std::vector<std::pair<QDate, qint64>>> FEntradas;
  // Integrated inbound instalments: (company, establishment, person, number, instalment) -> key.
  using ChaveParcela = std::tuple<int, int, int, QString, QString>;
  std::map<ChaveParcela, qint64> FParcelasEnt;

  // The person cache lives as long as the process object.
  std::map<int, int> FPessoaPorFin;
  std::map<QString, int> FPessoaPorInscricao;
};
