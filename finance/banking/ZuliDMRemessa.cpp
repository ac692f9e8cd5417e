#include "ZuliDMRemessa.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/finance/keys.h>
#include <platform/messages.h>
#include <platform/register.h>
#include <platform/registry.h>

#include <QDateTime>
#include <QHash>
#include <QMetaObject>
#include <QScopeGuard>
#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <functional>
#include <optional>
#include <utility>

using namespace platform;

namespace {

const QString ClasseRecebimentos = QStringLiteral("TZuliDMContaRecebidaTransacao");

FieldDef Inteiro(const char* nome) { return {.name = QString::fromLatin1(nome), .type = FieldType::Integer}; }
FieldDef Texto(const char* nome, int tamanho) {
  return {.name = QString::fromLatin1(nome), .type = FieldType::String, .size = tamanho};
}
// Money and rates are exact: the receipts take them as they are.
FieldDef Valor(const char* nome) {
  return {.name = QString::fromLatin1(nome), .type = FieldType::Decimal, .precision = 18, .scale = 2};
}
FieldDef Data(const char* nome) { return {.name = QString::fromLatin1(nome), .type = FieldType::DateTime}; }

Decimal Dec(const Field& f) { return f.isNull() ? Decimal() : f.asDecimal(); }

void Definir(Dataset& ds, const char* campo, const QVariant& v) {
  if (Field* f = ds.findField(QLatin1String(campo))) f->setValue(v);
}

// The table compares documents without their trailing blanks.
QString ChaveDocumento(int escrit, const QString& documento) {
  QString d = documento;
  while (d.endsWith(QLatin1Char(' '))) d.chop(1);
  return QString::number(escrit) + QChar(0x1F) + d;
}

// A receivable as a row reads it before its receipt: its status, invoice and
// plan, and its stored receipts.
struct ContaDaLinha {
  QVariantList conta;  // STATUSCR, SERIENS, NUMERONS, CODIGOCAIXAPLANO
  struct Recebida {
    qint64 seq = 0;
    QDate data;
    std::optional<Decimal> valor;
    Decimal multa, juro;
  };
  QList<Recebida> recebidas;

  // As the one-document statement answers: the next sequence, and 1 when a
  // stored receipt has this date and this value (alone or with its fine and
  // interest), else 0; null without receipts.
  std::optional<QVariantList> Recebidas(const QDate& data, const Decimal& valor, const Decimal& pago) const {
    qint64 maior = 0;
    bool achou = false;
    for (const Recebida& b : recebidas) {
      maior = std::max(maior, b.seq);
      if (b.valor && data.isValid() && b.data == data && (*b.valor == valor || *b.valor + b.multa + b.juro == pago))
        achou = true;
    }
    return QVariantList{maior + 1, recebidas.isEmpty() ? QVariant() : QVariant(achou ? 1 : 0)};
  }
};

// Fixed-size statements: the last part repeats its last document. A
// receivable its caller already read (`conhecidas`, by ChaveDocumento, rows
// as ConhecerContas takes them) is taken from there; the receipts of every
// document are read.
void LerContas(const QMap<int, QStringList>& porEscritorio, const QHash<QString, QVariantList>& conhecidas,
               QHash<QString, ContaDaLinha>& lidas) {
  constexpr int PorLeitura = 50;
  QString marcas;
  for (int i = 0; i < PorLeitura; ++i) marcas += i ? QStringLiteral(", ?") : QStringLiteral("?");
  TnDMConexao& con = nDMConexao();
  const QString contas = QStringLiteral(
                             "select CODIGOESCRIT, NUMERODCTOCR, STATUSCR, SERIENS, NUMERONS, CODIGOCAIXAPLANO from"
                             " CONTARECEBER where CODIGOESCRIT = ? and NUMERODCTOCR in (%1)")
                             .arg(marcas);
  const QString recebidas = QStringLiteral(
                                "select CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, cast(VALORRCTOCR as"
                                " varchar(40)), cast(MULTARCTOCR as varchar(40)), cast(JURORCTOCR as varchar(40))"
                                " from CONTARECEBIDA where CODIGOESCRIT = ? and NUMERODCTOCR in (%1)")
                                .arg(marcas);
  const auto partes = [&](int escrit, const QStringList& documentos, const QString& sql,
                          const std::function<void(QSqlQuery&)>& ler) {
    for (qsizetype inicio = 0; inicio < documentos.size(); inicio += PorLeitura) {
      QVariantList binds{escrit};
      for (qsizetype i = inicio; i < inicio + PorLeitura; ++i)
        binds << documentos.at(std::min(i, documentos.size() - 1));
      con.LerSelecao(sql, binds, ler);
    }
  };
  for (auto it = porEscritorio.constBegin(); it != porEscritorio.constEnd(); ++it) {
    QStringList porLer;
    for (const QString& d : it.value()) {
      const auto k = conhecidas.constFind(ChaveDocumento(it.key(), d));
      if (k == conhecidas.constEnd()) {
        porLer << d;
        continue;
      }
      const QVariantList& v = *k;
      lidas[ChaveDocumento(it.key(), v.value(1).toString())].conta = {v.value(5), v.value(9), v.value(10), v.value(8)};
    }
    partes(it.key(), porLer, contas, [&](QSqlQuery& q) {
      while (q.next()) {
        ContaDaLinha& c = lidas[ChaveDocumento(q.value(0).toInt(), q.value(1).toString())];
        c.conta = {q.value(2), q.value(3), q.value(4), q.value(5)};
      }
    });
    partes(it.key(), it.value(), recebidas, [&](QSqlQuery& q) {
      while (q.next()) {
        const auto c = lidas.find(ChaveDocumento(q.value(0).toInt(), q.value(1).toString()));
        if (c == lidas.end()) continue;
        ContaDaLinha::Recebida b;
        b.seq = q.value(2).toLongLong();
        b.data = q.value(3).toDate();
        if (!q.value(4).isNull()) b.valor = Decimal::fromString(q.value(4).toString().trimmed());
        b.multa = q.value(5).isNull() ? Decimal() : Decimal::fromString(q.value(5).toString().trimmed());
        b.juro = q.value(6).isNull() ? Decimal() : Decimal::fromString(q.value(6).toString().trimmed());
        c->recebidas << b;
      }
    });
  }
}

}  // namespace

const QList<FieldDef>& TZuliDMRemessa::Campos() {
  static const QList<FieldDef> campos{
      Inteiro("CodigoBanco"),
      Inteiro("TipoInscr"),
      Texto("InscrFederal", 18),
      Inteiro("NumeroAgencia"),
      {.name = "NumeroConta", .type = FieldType::LargeInt},
      Texto("DigitoConta", 2),
      Texto("NumeroConvenio", 20),
      Texto("DigitoAgencia", 2),
      Texto("NomeEscrit", 50),
      Inteiro("CodigoEscrit"),
      Valor("ValorCR"),
      Texto("NomeBanco", 30),
      Inteiro("SeqRegLote"),
      Texto("NossoNumero", 20),
      Texto("NumeroDctoCR", 15),
      Data("DataVctoCR"),
      Data("DataEmissaoCR"),
      Valor("TaxaJuroConta"),
      Valor("TaxaMultaConta"),
      Inteiro("TipoInscrCli"),
      Texto("InscrFederalCli", 18),
      Texto("RazaoSocialCliente", 50),
      Texto("LogradCliente", 4),
      Texto("EnderecoCliente", 40),
      Inteiro("NumEnderCliente"),
      Texto("ComplEnderCliente", 20),
      Texto("BairroEnderCliente", 30),
      Texto("CEPEnderCliente", 10),
      Texto("NomeMunic", 35),
      Texto("SiglaEstado", 2),
      Valor("TarifaBancaria"),
      Valor("DescontoConta"),
      Inteiro("CodigoCliente"),
      Inteiro("CodigoCaixaConta"),
      Texto("NumeroConvenioRem", 20),
      Texto("CodigoCedente", 20),
      Texto("LogradEscrit", 4),
      Texto("EnderecoEscrit", 40),
      Inteiro("NumEnderEscrit"),
      Texto("ComplEnderEscrit", 20),
      Texto("BairroEnderEscrit", 30),
      Texto("CepEnderEscrit", 20),
      Texto("SiglaEstadoEscrit", 2),
      Texto("MunicEscrit", 30),
  };
  return campos;
}

TZuliDMRemessa::TZuliDMRemessa(QObject* parent) : DataModule(parent) {
  nClientDataSet.setFieldDefs(Campos());
  nClientDataSet.createDataSet();
}

QString TZuliDMRemessa::GetMensagem() {
  const QString m = FPosMsg < FMensagem.size() ? FMensagem.at(FPosMsg).trimmed() : QString();
  ++FPosMsg;
  return m;
}

void TZuliDMRemessa::LimparMensagens() {
  FMensagem.clear();
  FPosMsg = 0;
}

void TZuliDMRemessa::GravarStatus(int status) {
  nClientDataSet.edit();
  nClientDataSet.field(QStringLiteral("TipoInscr")).setValue(status);
  nClientDataSet.post();
}

void TZuliDMRemessa::ConhecerContas(QList<QVariantList> linhas) {
  for (QVariantList& l : linhas)
    if (l.size() == 11) FContasConhecidas.insert(ChaveDocumento(l.at(0).toInt(), l.at(1).toString()), std::move(l));
}

namespace {

// The receipts register in batch use: no screen, import mode, the cash
// settled by the register. A register that says how it is driven so
// (IniciarRecebimentos) sets itself up; another is set up by its properties.
// Put back as it was when the call ends.
class RegistroEmLote {
 public:
  RegistroEmLote() : FDm(CriarDMNovoAs<TnDMClientDataSet>(ClasseRecebimentos)), rec(*FDm) {
    protocolo = rec.metaObject()->indexOfMethod("IniciarRecebimentos()") >= 0;
    if (protocolo) {
      QMetaObject::invokeMethod(&rec, "IniciarRecebimentos", Qt::DirectConnection);
      return;
    }
    rec.setProperty("IntegrarTransacao", true);
    rec.setProperty("InserirLctoCaixa", true);
    rec.setProperty("ProcessoRetorno", true);
    rec.SetImportacao(true);
    rec.SetPodeConfigurarVisual(false);
    rec.AbrirCondicao(QStringLiteral("1 = 0"));
  }
  ~RegistroEmLote() {
    if (protocolo) {
      QMetaObject::invokeMethod(&rec, "FinalizarRecebimentos", Qt::DirectConnection);
      return;
    }
    rec.SetImportacao(false);
    rec.SetPodeConfigurarVisual(true);
    rec.setProperty("ProcessoRetorno", false);
  }
  RegistroEmLote(const RegistroEmLote&) = delete;
  RegistroEmLote& operator=(const RegistroEmLote&) = delete;

 private:
  DMPtr<TnDMClientDataSet> FDm;

 public:
  TnDMClientDataSet& rec;
  bool protocolo = false;
};

// Each office's configuration, read once for the rows of a call.
class ConfiguracoesEscritorio {
 public:
  struct Cfg {
    bool integrar = false;
    QVariantList planos;  // fine, interest, discount, fee plans; change service
  };
  Cfg de(int escrit) {
    auto it = FLidas.find(escrit);
    if (it != FLidas.end()) return *it;
    const QVariantList cfg =
        nDMSQLDataSet()
            .PegarValorCampo(QStringLiteral("CFGESCRITORIO"),
                             QStringLiteral("INTEGRARRCTOCAIXA, CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTOJURO, "
                                            "CODIGOCAIXAPLANORCTODCTO, CODIGOCAIXAPLANORCTOTARIFA, "
                                            "CODIGOSERVICOESCRITTROCO"),
                             QStringLiteral("CODIGOESCRIT = ?"), {escrit})
            .toList();
    Cfg c;
    c.integrar = !cfg.value(0).isNull() && cfg.value(0).toString().trimmed().toInt() == 1;
    c.planos = cfg.mid(1);
    return *FLidas.insert(escrit, c);
  }

 private:
  QHash<int, Cfg> FLidas;
};

// The register needs each receivable once as well: those the caller already
// read are handed over a few hundred at a time (not all copied at once), the
// others it reads in a few statements.
void EntregarAoRegistro(RegistroEmLote& registro, const QMap<int, QStringList>& porEscritorio,
                        const QHash<QString, QVariantList>& conhecidas) {
  TnDMClientDataSet& rec = registro.rec;
  const QMetaObject* meta = rec.metaObject();
  const bool lerNoRegistro = registro.protocolo && meta->indexOfMethod("LerContasReceber(int,QStringList)") >= 0;
  if (!lerNoRegistro) return;
  const bool conhecerNoRegistro = meta->indexOfMethod("ConhecerContasReceber(int,QStringList,QVariantList)") >= 0;
  for (auto it = porEscritorio.constBegin(); it != porEscritorio.constEnd(); ++it) {
    QStringList porLer, conhecidos;
    QVariantList linhas;
    QSet<QString> entregues;
    const auto entregar = [&] {
      if (!conhecidos.isEmpty())
        QMetaObject::invokeMethod(&rec, "ConhecerContasReceber", Qt::DirectConnection, Q_ARG(int, it.key()),
                                  Q_ARG(QStringList, conhecidos), Q_ARG(QVariantList, linhas));
      conhecidos.clear();
      linhas.clear();
      entregues.clear();
    };
    for (const QString& d : it.value()) {
      const QString chave = ChaveDocumento(it.key(), d);
      const auto k = conhecerNoRegistro ? conhecidas.constFind(chave) : conhecidas.constEnd();
      if (k == conhecidas.constEnd()) {
        porLer << d;
        continue;
      }
      conhecidos << d;
      if (!entregues.contains(chave)) {
        entregues.insert(chave);
        linhas << QVariant(k->mid(1));
      }
      if (linhas.size() >= 500) entregar();
    }
    entregar();
    if (!porLer.isEmpty())
      QMetaObject::invokeMethod(&rec, "LerContasReceber", Qt::DirectConnection, Q_ARG(int, it.key()),
                                Q_ARG(QStringList, porLer));
  }
}

}  // namespace

// What one InserirCtRecebida carries from row to row.
struct TZuliDMRemessa::Lote {
  RegistroEmLote registro;
  ConfiguracoesEscritorio configuracoes;
  // The receivables the rows name and their receipts, read before anything is written.
  QHash<QString, ContaDaLinha> lidas;
  // Documents whose first row came: a later row reads them afresh, after what the earlier one wrote.
  QSet<QString> documentosVistos;
  // Keys this call wrote or failed to write: a later row of the same document
  // that would take one of them again is refused rather than overwriting it.
  QSet<QString> chavesUsadas;
};

// One receipt as a row makes it.
struct TZuliDMRemessa::Recibo {
  int escrit = 0;
  QString documento;
  qint64 seq = 1;
  QDate data;
  Decimal valor, tarifa;
  bool integrar = false;
  QVariant planoConta;
  int planoMulta = 0, planoJuro = 0, planoDcto = 0, planoTarifa = 0, servicoTroco = 0;
};

void TZuliDMRemessa::AnotarErro(const QString& e) {
  if (!e.isEmpty() && !FErros.contains(e)) FErros << e;
}

void TZuliDMRemessa::InserirCtRecebida() {
  FErros.clear();
  QHash<QString, QVariantList> conhecidas = std::exchange(FContasConhecidas, {});
  if (!FindClassInfo(ClasseRecebimentos))
    throw Error(Vdconsts::text("ZuliSRemessaSemRecebimentos", ClasseRecebimentos));
  Lote lote;
  LerContasDasLinhas(lote, conhecidas);
  conhecidas.clear();  // all handed over: not kept through the receipts

  // The run writes no account nor the office's financial settings: each
  // receipt's cash transaction reads them as the first one did.
  const kux::LeiturasDoLote contasDoLote;
  // Each receipt's cash transaction draws its codes after the one before.
  const kux::ChavesDoLote chavesDoLote(nDMConexao());
  FMotivos.clear();
  int indice = -1;
  for (nClientDataSet.first(); !nClientDataSet.eof(); nClientDataSet.next()) ReceberLinha(lote, ++indice);
  for (const QString& e : lote.registro.rec.property("ErrosInserirRecebimento").toStringList()) AnotarErro(e);
}

void TZuliDMRemessa::LerContasDasLinhas(Lote& lote, const QHash<QString, QVariantList>& conhecidas) {
  // A few dozen documents at a time, each once, however many rows name it.
  QMap<int, QStringList> porEscritorio;
  QSet<QString> vistas;
  for (nClientDataSet.first(); !nClientDataSet.eof(); nClientDataSet.next()) {
    if (nClientDataSet[QStringLiteral("TipoInscr")].asInteger() == SemPlano) continue;
    const int escrit = static_cast<int>(nClientDataSet[QStringLiteral("CodigoEscrit")].asInteger());
    const QString documento = nClientDataSet[QStringLiteral("NumeroDctoCR")].asString();
    const QString chave = ChaveDocumento(escrit, documento);
    if (documento.isEmpty() || vistas.contains(chave)) continue;
    vistas.insert(chave);
    porEscritorio[escrit] << documento;
  }
  LerContas(porEscritorio, conhecidas, lote.lidas);
  EntregarAoRegistro(lote.registro, porEscritorio, conhecidas);
}

void TZuliDMRemessa::ReceberLinha(Lote& lote, int indice) {
  Dataset& r = nClientDataSet;
  Recibo recibo;
  recibo.escrit = static_cast<int>(r[QStringLiteral("CodigoEscrit")].asInteger());
  const ConfiguracoesEscritorio::Cfg cfg = lote.configuracoes.de(recibo.escrit);
  recibo.integrar = cfg.integrar;
  if (r[QStringLiteral("TipoInscr")].asInteger() == SemPlano) return;

  const int escrit = recibo.escrit;
  const QString documento = recibo.documento = r[QStringLiteral("NumeroDctoCR")].asString();
  const QString chaveDocumento = ChaveDocumento(escrit, documento);
  const ContaDaLinha* lida = nullptr;
  if (!lote.documentosVistos.contains(chaveDocumento)) {
    lote.documentosVistos.insert(chaveDocumento);
    const auto it = lote.lidas.constFind(chaveDocumento);
    if (it != lote.lidas.constEnd()) lida = &*it;
  }
  const QVariantList conta =
      lida ? lida->conta
           : nDMSQLDataSet()
                 .PegarValorCampo(QStringLiteral("CONTARECEBER"),
                                  QStringLiteral("STATUSCR, SERIENS, NUMERONS, CODIGOCAIXAPLANO"),
                                  QStringLiteral("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), {escrit, documento})
                 .toList();
  if (recibo.integrar) {
    recibo.planoMulta = cfg.planos.value(0).toInt();
    recibo.planoJuro = cfg.planos.value(1).toInt();
    recibo.planoDcto = cfg.planos.value(2).toInt();
    recibo.planoTarifa = cfg.planos.value(3).toInt();
    recibo.servicoTroco = cfg.planos.value(4).toInt();
    if (conta.value(1).isNull() && conta.value(2).isNull()) {
      recibo.planoConta = conta.value(3);
      if (recibo.planoConta.isNull()) {
        FMotivos[indice] = Vdconsts::text("ZuliSRemessaSemPlano", QString::number(escrit), documento);
        AdicionarMensagem(FMotivos[indice]);
        GravarStatus(SemPlano);
        return;
      }
    }
  }

  const int statusConta = conta.value(0).isNull() ? -1 : conta.value(0).toInt();
  recibo.valor = Dec(r[QStringLiteral("ValorCR")]);
  recibo.tarifa = Dec(r[QStringLiteral("TarifaBancaria")]);
  const bool soTarifa = recibo.valor.isZero() && Decimal() < recibo.tarifa;
  recibo.data = r[QStringLiteral("DataEmissaoCR")].asDate();
  // The document's receipts, read once: whether this file's receipt is among
  // them (a file read again finds its receipts, also on a receivable they
  // closed) and the next sequence. Its value, or the money paid whole: read
  // again once the title is partly received, the same payment splits otherwise.
  const Decimal pago =
      recibo.valor + Dec(r[QStringLiteral("TaxaMultaConta")]) + Dec(r[QStringLiteral("TaxaJuroConta")]);
  const auto recebidas =
      lida ? lida->Recebidas(recibo.data, recibo.valor, pago)
           : nDMConexao().PrimeiraLinha(
                 QStringLiteral("select cast(coalesce(max(SEQCR), 0) + 1 as bigint), max(case when DATARCTOCR = ? and"
                                " (VALORRCTOCR = ? or VALORRCTOCR + coalesce(MULTARCTOCR, 0) + coalesce(JURORCTOCR,"
                                " 0) = ?) then 1 else 0 end) from CONTARECEBIDA where CODIGOESCRIT = ? and"
                                " NUMERODCTOCR = ?"),
                 {recibo.data, recibo.valor.toVariant(), pago.toVariant(), escrit, documento});
  if (recebidas && recebidas->value(1).toInt() == 1) {
    GravarStatus(JaRecebido);
    return;
  }
  // Open (1) or partly received (2): the rest is still to be settled.
  if (statusConta != 1 && statusConta != 2 && !soTarifa) {
    GravarStatus(ContaNaoAberta);
    return;
  }

  recibo.seq = recebidas && !recebidas->value(0).isNull() ? recebidas->value(0).toLongLong() : 1;
  GravarStatus(Postado);
  const QString chave = QStringLiteral("%1|%2|%3").arg(escrit).arg(documento).arg(recibo.seq);
  if (lote.chavesUsadas.contains(chave)) {
    GravarStatus(ChaveEmUso);
    return;
  }
  lote.chavesUsadas.insert(chave);
  GravarRecebimento(lote, recibo, indice);
}

void TZuliDMRemessa::GravarRecebimento(Lote& lote, const Recibo& recibo, int indice) {
  TnDMClientDataSet& rec = lote.registro.rec;
  Dataset& ds = rec.nClientDataSet;
  Dataset& r = nClientDataSet;
  bool falhou = false;
  QStringList errosDaLinha;
  try {
    ds.append();
    Definir(ds, "CODIGOESCRIT", recibo.escrit);
    Definir(ds, "NUMERODCTOCR", recibo.documento);
    Definir(ds, "SEQCR", recibo.seq);
    Definir(ds, "DATARCTOCR", recibo.data);
    Definir(ds, "VALORRCTOCR", recibo.valor.toVariant());
    Definir(ds, "MULTARCTOCR", Dec(r[QStringLiteral("TaxaMultaConta")]).toVariant());
    Definir(ds, "JURORCTOCR", Dec(r[QStringLiteral("TaxaJuroConta")]).toVariant());
    Definir(ds, "DESCONTORCTOCR", Dec(r[QStringLiteral("DescontoConta")]).toVariant());
    Definir(ds, "VALORTARIFA", recibo.tarifa.toVariant());
    Definir(ds, "CODIGOCAIXACONTA", r[QStringLiteral("CodigoCaixaConta")].value());
    Definir(ds, "CODIGOUSUARIO", nDMConexao().codigoUsuario());
    Definir(ds, "DATAHORALCTO", Nutil::Now());
    Definir(ds, "ORIGEMDADO", 3);
    Definir(ds, "VALORDEVOLVER", Decimal().toVariant());
    Definir(ds, "OBSERVRCTO", QVariant());
    Definir(ds, "DATADEVVALOR", QVariant());
    Definir(ds, "CODIGOSERVICOESCRITDEV", recibo.servicoTroco >= 1 ? QVariant(recibo.servicoTroco) : QVariant());
    Definir(ds, "CODIGOCAIXAPLANOCR", recibo.integrar ? recibo.planoConta : QVariant());
    // A plan account the office left empty stays empty: 0 names no account.
    const auto plano = [&recibo](int codigo) { return recibo.integrar && codigo != 0 ? QVariant(codigo) : QVariant(); };
    Definir(ds, "CODIGOCAIXAPLANOCRMULTA", plano(recibo.planoMulta));
    Definir(ds, "CODIGOCAIXAPLANOCRJURO", plano(recibo.planoJuro));
    Definir(ds, "CODIGOCAIXAPLANOCRDCTO", plano(recibo.planoDcto));
    Definir(ds, "CODIGOCAIXAPLANOTARIFA", plano(recibo.planoTarifa));
    ds.post();
    if (rec.ApplyUpdates(-1) > 0) {
      falhou = true;
      for (const Delta& d : ds.delta()) {
        AnotarErro(d.error());
        if (!d.error().isEmpty()) errosDaLinha << d.error();
      }
    } else {
      // Saved: the register keeps no row of a file's thousands, so each save
      // weighs what the first did.
      ds.emptyDataSet();
    }
  } catch (const EFalhaBanco&) {
    throw;
  } catch (const EAbort&) {
    throw;
  } catch (const Error& e) {
    falhou = true;
    AnotarErro(e.mensagem());
    errosDaLinha << e.mensagem();
  }
  if (!falhou) return;
  // A receipt that was not saved is reported as such, whatever the office's setting.
  if (ds.state() != DataSetState::Browse) ds.cancel();
  ds.cancelUpdates();
  GravarStatus(ErroGravacao);
  if (!errosDaLinha.isEmpty()) FMotivos[indice] = errosDaLinha.join(QLatin1Char(' '));
}

// No menu entry: the remittance runs create it; it takes the run's right.
static const ClassRegistrar registro{
    {.name = "TZuliDMRemessa", .kind = "DR", .create = fabrica<TZuliDMRemessa>, .dono = "TZuliDPGerarRemessa"}};
