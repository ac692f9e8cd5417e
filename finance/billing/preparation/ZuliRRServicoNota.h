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

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;

  // The deductions (bonus and credit items) spread over the billed items in
  // proportion to their totals, rounded to cents, the remainder on the last one.
  static void RatearDescontos(QList<Item>& itens);
  // Paints the invoices, one page each (more when the items do not fit).
  static void Desenhar(const Escritorio& escritorio, const QList<Nota>& notas, QPagedPaintDevice& device);

  // What the last run collected for the print.
  const QList<Nota>& Notas() const { return FNotas; }
  const Escritorio& DadosEscritorio() const { return FEscritorio; }
  // The PDF of the last run; empty when nothing was printed.
  const QString& Arquivo() const { return FArquivo; }

 private:
  void Montar(TZuliDPDadosImpNotaFiscal& dados);

  Escritorio FEscritorio;
  QList<Nota> FNotas;
  QString FArquivo;
};
