#pragma once
// The printed service invoice (or receipt): one page per invoice with the
// office, the client, the items with their share of the discounts, the
// withheld taxes, the due dates, what was received so far, the client's
// previous open balance and the taxes the client's company has to pay.
#include <platform/decimal.h>
#include <platform/reports.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTemporaryFile;

class TZuliDPDadosImpNotaFiscal;

class ZuliRRServicoNota : public platform::TnDMReport {
  Q_OBJECT
 public:
  struct Item {
    QString codigo, descricao, unidade;
    int tipo = 1;  // 1 billing, 2 reimbursement, 3 bonus or discount, 4 credit of an earlier month
    platform::Decimal quantidade, unitario, total;
    platform::Decimal desconto, unitarioDescontado;  // filled by RatearDescontos
    bool deducao() const { return tipo == 3 || tipo == 4; }
  };
  struct Linha {
    QString texto;
    platform::Decimal valor;
  };
  struct Nota {
    QString serie;
    qint64 numero = 0;
    qint64 codigoCliente = 0;
    QDate emissao;
    QString periodo, observacao, nfseNumero, nfseCodigoVerif;
    QString cliente, documentoCliente, enderecoCliente, municipioCliente, emailCliente;
    bool aVista = true;
    QList<Linha> vencimentos;  // document, due date and account in the text
    QList<Item> itens;
    platform::Decimal valorServico, valorBonif, valorBruto, valorLiquido;
    QList<Linha> retidos;
    platform::Decimal recebido;
    bool saldoDemonstrado = false;
    platform::Decimal saldoAnterior;
    QList<Linha> saldoPorNota;
    QList<Linha> impostos;
  };
  struct Escritorio {
    QString nome, endereco, municipio, inscricaoMunicipal;
  };

  explicit ZuliRRServicoNota(QObject* parent = nullptr);
  ~ZuliRRServicoNota() override;

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;

  // The deductions (bonus and credit items) spread over the billed items in
  // proportion to their totals, rounded to cents, the remainder on the last one.
  static void RatearDescontos(QList<Item>& itens);
  // Paints the invoices, one page each (more when the items do not fit).
  static void Desenhar(const Escritorio& escritorio, const QList<Nota>& notas, QPagedPaintDevice& device);
  // The same, page by page: `proxima` gives one invoice at a time (false at
  // the end) and is gone through twice, to count the pages and to paint them.
  using FonteNotas = std::function<bool(Nota&)>;
  static void Desenhar(const Escritorio& escritorio, const FonteNotas& proxima, const std::function<void()>& voltar,
                       QPagedPaintDevice& device);

  // Paints what the last run read: the report's template.
  void DesenharGuardadas(QPagedPaintDevice& device) const;
  // Paints the invoices a register's print names, one per row of its table
  // (office, series and number, in that order), as the run paints them.
  static void DesenharDoCadastro(const platform::ReportTable& tabela, QPagedPaintDevice& device);

  // The invoices the last run printed.
  int QuantidadeNotas() const { return FQuantidade; }
  const Escritorio& DadosEscritorio() const { return FEscritorio; }
  // The PDF of the last run; empty when nothing was printed.
  const QString& Arquivo() const { return FArquivo; }

  // Invoices read from the database at a time.
  void SetNotasPorLote(int notas) { FNotasPorLote = notas; }

 private:
  void Montar(TZuliDPDadosImpNotaFiscal& dados, const std::function<void(const Nota&)>& entregar);

  Escritorio FEscritorio;
  int FQuantidade = 0;
  int FNotasPorLote = 1500;
  // The invoices of the run, kept aside while they wait for their pages.
  std::unique_ptr<QTemporaryFile> FGuardadas;
  QString FArquivo;
};
