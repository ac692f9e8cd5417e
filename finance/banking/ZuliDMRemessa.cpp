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

void TZuliDMRemessa::InserirCtRecebida() {
  FErros.clear();
  QHash<QString, QVariantList> conhecidas = std::exchange(FContasConhecidas, {});
  if (!FindClassInfo(ClasseRecebimentos))
    throw Error(Vdconsts::text("ZuliSRemessaSemRecebimentos", ClasseRecebimentos));
  DMPtr<TnDMClientDataSet> recebidas = CriarDMNovoAs<TnDMClientDataSet>(ClasseRecebimentos);
  TnDMClientDataSet& rec = *recebidas;
  // Batch use: no screen, import mode, the cash settled by the register. The
  // receipts register says how it is driven so (IniciarRecebimentos); a
  // register without it is set up by its properties.
  const bool protocolo = rec.metaObject()->indexOfMethod("IniciarRecebimentos()") >= 0;
  if (protocolo) {
    QMetaObject::invokeMethod(&rec, "IniciarRecebimentos", Qt::DirectConnection);
  } else {
    rec.setProperty("IntegrarTransacao", true);
    rec.setProperty("InserirLctoCaixa", true);
    rec.setProperty("ProcessoRetorno", true);
    rec.SetImportacao(true);
    rec.SetPodeConfigurarVisual(false);
    rec.AbrirCondicao(QStringLiteral("1 = 0"));
  }
  const auto restaurar = qScopeGuard([&rec, protocolo] {
    if (protocolo) {
      QMetaObject::invokeMethod(&rec, "FinalizarRecebimentos", Qt::DirectConnection);
      return;
    }
    rec.SetImportacao(false);
    rec.SetPodeConfigurarVisual(true);
    rec.setProperty("ProcessoRetorno", false);
  });
  Dataset& ds = rec.nClientDataSet;

  TnDMSQLDataSet& sql = nDMSQLDataSet();
  TnDMConexao& con = nDMConexao();
  // Keys this call wrote or failed to write: a later row of the same document
  // that would take one of them again is refused rather than overwriting it.
  QSet<QString> chavesUsadas;
  const auto anotarErro = [this](const QString& e) {
    if (!e.isEmpty() && !FErros.contains(e)) FErros << e;
  };

  // Each office's configuration, read once for the file's rows.
  struct CfgEscritorio {
    bool integrar = false;
    QVariantList planos;
  };
  QHash<int, CfgEscritorio> configuracoes;
  const auto configuracao = [&](int escrit) -> CfgEscritorio {
    auto it = configuracoes.find(escrit);
    if (it != configuracoes.end()) return *it;
    const QVariantList cfg =
        sql.PegarValorCampo(QStringLiteral("CFGESCRITORIO"),
                            QStringLiteral("INTEGRARRCTOCAIXA, CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTOJURO, "
                                           "CODIGOCAIXAPLANORCTODCTO, CODIGOCAIXAPLANORCTOTARIFA, "
                                           "CODIGOSERVICOESCRITTROCO"),
                            QStringLiteral("CODIGOESCRIT = ?"), {escrit})
            .toList();
    CfgEscritorio c;
    c.integrar = !cfg.value(0).isNull() && cfg.value(0).toString().trimmed().toInt() == 1;
    c.planos = cfg.mid(1);
    return *configuracoes.insert(escrit, c);
  };

  // The receivables the rows name and their receipts, read a few dozen
  // documents at a time before anything is written. A row reads them so only
  // for the first time its document comes: a later row of the same document
  // reads them afresh, after what the earlier one wrote.
  QHash<QString, ContaDaLinha> lidas;
  {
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
    LerContas(porEscritorio, conhecidas, lidas);
    // The register needs each of them once as well: those already read are
    // handed over, the others it reads in a few statements.
    const QMetaObject* meta = rec.metaObject();
    const bool lerNoRegistro = protocolo && meta->indexOfMethod("LerContasReceber(int,QStringList)") >= 0;
    const bool conhecerNoRegistro =
        lerNoRegistro && meta->indexOfMethod("ConhecerContasReceber(int,QStringList,QVariantList)") >= 0;
    if (lerNoRegistro)
      for (auto it = porEscritorio.constBegin(); it != porEscritorio.constEnd(); ++it) {
        // A few hundred at a time: the rows handed over are not all copied at once.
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
    conhecidas.clear();  // all handed over: not kept through the receipts
  }

  // The run writes no account nor the office's financial settings: each
  // receipt's cash transaction reads them as the first one did.
  const kux::LeiturasDoLote contasDoLote;
  // Each receipt's cash transaction draws its codes after the one before.
  const kux::ChavesDoLote chavesDoLote(con);
  FMotivos.clear();
  int indice = -1;
  QSet<QString> documentosVistos;
  for (nClientDataSet.first(); !nClientDataSet.eof(); nClientDataSet.next()) {
    ++indice;
    Dataset& r = nClientDataSet;
    const int escrit = static_cast<int>(r[QStringLiteral("CodigoEscrit")].asInteger());
    const bool integrar = configuracao(escrit).integrar;
    if (r[QStringLiteral("TipoInscr")].asInteger() == SemPlano) continue;

    const QString documento = r[QStringLiteral("NumeroDctoCR")].asString();
    const QString chaveDocumento = ChaveDocumento(escrit, documento);
    const ContaDaLinha* lida = nullptr;
    if (!documentosVistos.contains(chaveDocumento)) {
      documentosVistos.insert(chaveDocumento);
      const auto it = lidas.constFind(chaveDocumento);
      if (it != lidas.constEnd()) lida = &*it;
    }
    const QVariantList conta =
        lida ? lida->conta
             : sql.PegarValorCampo(QStringLiteral("CONTARECEBER"),
                                   QStringLiteral("STATUSCR, SERIENS, NUMERONS, CODIGOCAIXAPLANO"),
                                   QStringLiteral("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), {escrit, documento})
                   .toList();
    QVariant planoConta;
    int planoMulta = 0, planoJuro = 0, planoDcto = 0, planoTarifa = 0, servicoTroco = 0;
    if (integrar) {
      const QVariantList cfg = configuracao(escrit).planos;
      planoMulta = cfg.value(0).toInt();
      planoJuro = cfg.value(1).toInt();
      planoDcto = cfg.value(2).toInt();
      planoTarifa = cfg.value(3).toInt();
      servicoTroco = cfg.value(4).toInt();
      if (conta.value(1).isNull() && conta.value(2).isNull()) {
        planoConta = conta.value(3);
        if (planoConta.isNull()) {
          FMotivos[indice] = Vdconsts::text("ZuliSRemessaSemPlano", QString::number(escrit), documento);
          AdicionarMensagem(FMotivos[indice]);
          GravarStatus(SemPlano);
          continue;
        }
      }
    }

    const int statusConta = conta.value(0).isNull() ? -1 : conta.value(0).toInt();
    const Decimal valor = Dec(r[QStringLiteral("ValorCR")]);
    const Decimal tarifa = Dec(r[QStringLiteral("TarifaBancaria")]);
    const bool soTarifa = valor.isZero() && Decimal() < tarifa;
    const QDate data = r[QStringLiteral("DataEmissaoCR")].asDate();
    // The document's receipts, read once: whether this file's receipt is among
    // them (a file read again finds its receipts, also on a receivable they
    // closed) and the next sequence. Its value, or the money paid whole: read
    // again once the title is partly received, the same payment splits otherwise.
    const Decimal pago = valor + Dec(r[QStringLiteral("TaxaMultaConta")]) + Dec(r[QStringLiteral("TaxaJuroConta")]);
    const auto recebidas =
        lida ? lida->Recebidas(data, valor, pago)
             : con.PrimeiraLinha(
                   QStringLiteral("select cast(coalesce(max(SEQCR), 0) + 1 as bigint), max(case when DATARCTOCR = ? and"
                                  " (VALORRCTOCR = ? or VALORRCTOCR + coalesce(MULTARCTOCR, 0) + coalesce(JURORCTOCR,"
                                  " 0) = ?) then 1 else 0 end) from CONTARECEBIDA where CODIGOESCRIT = ? and"
                                  " NUMERODCTOCR = ?"),
                   {data, valor.toVariant(), pago.toVariant(), escrit, documento});
    if (recebidas && recebidas->value(1).toInt() == 1) {
      GravarStatus(JaRecebido);
      continue;
    }
    // Open (1) or partly received (2): the rest is still to be settled.
    if (statusConta != 1 && statusConta != 2 && !soTarifa) {
      GravarStatus(ContaNaoAberta);
      continue;
    }

    const qint64 seq = recebidas && !recebidas->value(0).isNull() ? recebidas->value(0).toLongLong() : 1;
    GravarStatus(Postado);
    const QString chave = QStringLiteral("%1|%2|%3").arg(escrit).arg(documento).arg(seq);
    if (chavesUsadas.contains(chave)) {
      GravarStatus(ChaveEmUso);
      continue;
    }
    chavesUsadas.insert(chave);

    bool falhou = false;
    QStringList errosDaLinha;
    try {
      ds.append();
      Definir(ds, "CODIGOESCRIT", escrit);
      Definir(ds, "NUMERODCTOCR", documento);
      Definir(ds, "SEQCR", seq);
      Definir(ds, "DATARCTOCR", data);
      Definir(ds, "VALORRCTOCR", valor.toVariant());
      Definir(ds, "MULTARCTOCR", Dec(r[QStringLiteral("TaxaMultaConta")]).toVariant());
      Definir(ds, "JURORCTOCR", Dec(r[QStringLiteral("TaxaJuroConta")]).toVariant());
      Definir(ds, "DESCONTORCTOCR", Dec(r[QStringLiteral("DescontoConta")]).toVariant());
      Definir(ds, "VALORTARIFA", tarifa.toVariant());
      Definir(ds, "CODIGOCAIXACONTA", r[QStringLiteral("CodigoCaixaConta")].value());
      Definir(ds, "CODIGOUSUARIO", con.codigoUsuario());
      Definir(ds, "DATAHORALCTO", Nutil::Now());
      Definir(ds, "ORIGEMDADO", 3);
      Definir(ds, "VALORDEVOLVER", Decimal().toVariant());
      Definir(ds, "OBSERVRCTO", QVariant());
      Definir(ds, "DATADEVVALOR", QVariant());
      Definir(ds, "CODIGOSERVICOESCRITDEV", servicoTroco >= 1 ? QVariant(servicoTroco) : QVariant());
      Definir(ds, "CODIGOCAIXAPLANOCR", integrar ? planoConta : QVariant());
      // A plan account the office left empty stays empty: 0 names no account.
      const auto plano = [integrar](int codigo) { return integrar && codigo != 0 ? QVariant(codigo) : QVariant(); };
      Definir(ds, "CODIGOCAIXAPLANOCRMULTA", plano(planoMulta));
      Definir(ds, "CODIGOCAIXAPLANOCRJURO", plano(planoJuro));
      Definir(ds, "CODIGOCAIXAPLANOCRDCTO", plano(planoDcto));
      Definir(ds, "CODIGOCAIXAPLANOTARIFA", plano(planoTarifa));
      ds.post();
      if (rec.ApplyUpdates(-1) > 0) {
        falhou = true;
        for (const Delta& d : ds.delta()) {
          anotarErro(d.error());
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
      anotarErro(e.mensagem());
      errosDaLinha << e.mensagem();
    }
    if (falhou) {
      // A receipt that was not saved is reported as such, whatever the office's setting.
      if (ds.state() != DataSetState::Browse) ds.cancel();
      ds.cancelUpdates();
      GravarStatus(ErroGravacao);
      if (!errosDaLinha.isEmpty()) FMotivos[indice] = errosDaLinha.join(QLatin1Char(' '));
    }
  }
  for (const QString& e : rec.property("ErrosInserirRecebimento").toStringList()) anotarErro(e);
}

// No menu entry: the remittance runs create it; it takes the run's right.
static const ClassRegistrar registro{
    {.name = "TZuliDMRemessa", .kind = "DR", .create = fabrica<TZuliDMRemessa>, .dono = "TZuliDPGerarRemessa"}};
