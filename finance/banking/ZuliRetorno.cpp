#include "ZuliRetorno.h"

#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/text.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <utility>
#include <QStringDecoder>

using namespace platform;

namespace zuli::retorno {

EArquivoRetorno::EArquivoRetorno(int linha, const QString& motivo)
    : Error(Vdconsts::text("ZuliSRetornoLinha", QString::number(linha), motivo)), FLinha(linha) {}

QStringList LerLinhas(const QString& caminho, int tamanho) {
  const QFileInfo info(caminho);
  if (!info.exists()) throw Error(Vdconsts::text("ZuliSRetornoAbrir", caminho, QStringLiteral("arquivo inexistente")));
  // A device or a pipe never ends (/dev/zero): only a regular file is a bank's return.
  if (!info.isFile()) throw Error(Vdconsts::text("ZuliSRetornoNaoArquivo", caminho));
  if (info.size() > TamanhoMaximoRetorno)
    throw Error(Vdconsts::text("ZuliSRetornoGrande", caminho, QString::number(TamanhoMaximoRetorno / (1024 * 1024))));
  QByteArray bytes;
  try {
    bytes = Nutilarquivo::LerBytes(caminho, TamanhoMaximoRetorno);
  } catch (const Error& e) {
    throw Error(Vdconsts::text("ZuliSRetornoAbrir", caminho, e.mensagem()));
  }
  // Decoded a line at a time: the file's text is never held twice.
  QStringDecoder cp1252("Windows-1252");
  QStringList linhas;
  qsizetype inicio = 0;
  const qsizetype n = bytes.size();
  while (inicio < n) {
    qsizetype fim = inicio;
    while (fim < n && bytes[fim] != '\r' && bytes[fim] != '\n') ++fim;
    const QByteArrayView linha(bytes.constData() + inicio, fim - inicio);
    linhas << (cp1252.isValid() ? cp1252.decode(linha) : QString::fromLatin1(linha));
    if (fim < n && bytes[fim] == '\r' && fim + 1 < n && bytes[fim + 1] == '\n') ++fim;
    inicio = fim + 1;
  }
  bytes.clear();
  // Blank lines at the end (a closing CR LF twice, a Ctrl-Z) are no records.
  while (!linhas.isEmpty() && (linhas.last().trimmed().isEmpty() || linhas.last() == QStringLiteral("\x1a")))
    linhas.removeLast();
  if (linhas.isEmpty()) throw Error(Vdconsts::text("ZuliSRetornoVazio", caminho));
  if (tamanho > 0)
    for (int i = 0; i < linhas.size(); ++i)
      if (linhas.at(i).size() != tamanho)
        throw EArquivoRetorno(i + 1, Vdconsts::text("ZuliSRetornoTamanho", QString::number(linhas.at(i).size()),
                                                    QString::number(tamanho)));
  return linhas;
}

QString Campo(const QString& linha, int de, int ate) { return linha.mid(de - 1, ate - de + 1); }

qint64 Numero(const QString& linha, int de, int ate, int numeroLinha, const QString& nome) {
  const QString c = Campo(linha, de, ate);
  qint64 v = 0;
  for (const QChar ch : c) {
    if (ch == u' ') {
      v *= 10;
      continue;
    }
    if (ch < u'0' || ch > u'9')
      throw EArquivoRetorno(numeroLinha,
                            Vdconsts::text("ZuliSRetornoCampo", nome, QString::number(de), QString::number(ate), c));
    v = v * 10 + (ch.unicode() - u'0');
  }
  return v;
}

QString NumeroSemDigito(const QString& linha, int de, int ate, int numeroLinha, const QString& nome) {
  const QString campo = Campo(linha, de, ate);
  const QString t = campo.trimmed();
  const auto recusar = [&] {
    return EArquivoRetorno(numeroLinha,
                           Vdconsts::text("ZuliSRetornoCampo", nome, QString::number(de), QString::number(ate), campo));
  };
  if (t.isEmpty()) return QStringLiteral("0");
  const QChar digito = t.back();
  if (!((digito >= u'0' && digito <= u'9') || (digito >= u'A' && digito <= u'Z'))) throw recusar();
  qint64 v = 0;
  for (const QChar c : t.chopped(1)) {
    if (c < u'0' || c > u'9' || v > 99999999999999999LL) throw recusar();
    v = v * 10 + (c.unicode() - u'0');
  }
  return QString::number(v);
}

Decimal Valor(const QString& linha, int de, int ate, int numeroLinha, const QString& nome) {
  return Decimal::fromScaled(Numero(linha, de, ate, numeroLinha, nome), 2);
}

QDate DataDoCampo(const QString& c, int de, int ate, int numeroLinha) {
  if (c.trimmed().isEmpty() || std::all_of(c.cbegin(), c.cend(), [](QChar ch) { return ch == u'0'; })) return {};
  const auto recusar = [&] {
    return EArquivoRetorno(numeroLinha,
                           Vdconsts::text("ZuliSRetornoData", QString::number(de), QString::number(ate), c));
  };
  if ((c.size() != 6 && c.size() != 8) || !Nutil::SoTemDigitos(c)) throw recusar();
  const int dia = c.left(2).toInt();
  const int mes = c.mid(2, 2).toInt();
  const int ano = c.size() == 6 ? 2000 + c.mid(4, 2).toInt() : c.mid(4, 4).toInt();
  const QDate d(ano, mes, dia);
  if (!d.isValid()) throw recusar();
  return d;
}

QDate Data(const QString& linha, int de, int ate, int numeroLinha) {
  return DataDoCampo(Campo(linha, de, ate), de, ate, numeroLinha);
}

Partes Repartir(const Decimal& valorTitulo, const TituloRetorno& t, bool importarTarifa) {
  Partes p;
  p.desconto = t.desconto;
  p.tarifa = importarTarifa ? t.tarifa : Decimal();
  // What was paid is all the money there is: beyond the title (less its
  // discount) it is fine, up to the file's fine, and the rest interest; short
  // of it, all of it is the title's and the rest stays open.
  const Decimal excesso = t.valorPago + t.desconto - valorTitulo;
  if (Decimal() < excesso) {
    p.recebido = t.valorPago - excesso;
    p.multa = t.multa < excesso ? (t.multa < Decimal() ? Decimal() : t.multa) : excesso;
    p.juros = excesso - p.multa;
  } else {
    p.recebido = t.valorPago;
  }
  return p;
}

ResultadoRetorno::ResultadoRetorno(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("ResultadoRetorno"));
  const auto texto = [](const char* n, const char* rotulo, int t) {
    return FieldDef{
        .name = QString::fromLatin1(n), .type = FieldType::String, .size = t, .label = QString::fromUtf8(rotulo)};
  };
  const auto valor = [](const char* n, const char* rotulo) {
    return FieldDef{.name = QString::fromLatin1(n),
                    .type = FieldType::Decimal,
                    .precision = 18,
                    .scale = 2,
                    .label = QString::fromUtf8(rotulo)};
  };
  Linhas.setFieldDefs({{.name = "Linha", .type = FieldType::Integer, .label = "Linha"},
                       texto("NossoNumero", "Nosso Número", 20),
                       texto("Ocorrencia", "Ocorrência", 4),
                       {.name = "CodigoEscrit", .type = FieldType::Integer, .label = "Escritório"},
                       texto("NumeroDctoCR", "Documento", 15),
                       texto("Pagador", "Pagador", 60),
                       valor("ValorPago", "Valor Pago"),
                       valor("Recebido", "Recebido"),
                       valor("Juro", "Juro"),
                       valor("Multa", "Multa"),
                       valor("Desconto", "Desconto"),
                       valor("Tarifa", "Tarifa"),
                       {.name = "DataRecebimento", .type = FieldType::Date, .label = "Data Recebimento"},
                       {.name = "Status", .type = FieldType::Integer, .label = "Status"},
                       {.name = "Resultado", .type = FieldType::Integer, .label = "Resultado"},
                       {.name = "Motivo", .type = FieldType::Memo, .label = "Motivo"},
                       texto("Situacao", "Situação", 120)});
  Linhas.createDataSet();
}

static int Contar(const Dataset& linhas, int resultado) {
  int n = 0;
  Dataset& ds = const_cast<Dataset&>(linhas);
  for (ds.first(); !ds.eof(); ds.next())
    if (ds[QStringLiteral("Resultado")].asInteger() == resultado) ++n;
  return n;
}
int ResultadoRetorno::Baixados() const { return Contar(Linhas, Baixado); }
int ResultadoRetorno::NaoBaixados() const { return Contar(Linhas, NaoBaixado); }

ResultadoRetorno* ResultadoRetorno::De(const TZuliDMRemessa& dados) {
  return dados.findChild<ResultadoRetorno*>(QStringLiteral("ResultadoRetorno"), Qt::FindDirectChildrenOnly);
}

ResultadoRetorno& ResultadoRetorno::Garantir(TZuliDMRemessa& dados) {
  if (ResultadoRetorno* r = De(dados)) return *r;
  return *new ResultadoRetorno(&dados);
}

namespace {

struct Receber {
  int escrit = 0;
  QString documento;
  Decimal valor;
  int caixaConta = 0;
  int cliente = 0;
  bool temCliente = false;
  QString cliente_nome;
};

QString SituacaoDoStatus(int status) {
  switch (status) {
    case TZuliDMRemessa::Postado:
      return Vdconsts::text("ZuliSRetornoBaixado");
    case TZuliDMRemessa::ContaNaoAberta:
      return Vdconsts::text("ZuliSRetornoNaoAberta");
    case TZuliDMRemessa::JaRecebido:
      return Vdconsts::text("ZuliSRetornoJaRecebido");
    case TZuliDMRemessa::SemPlano:
      return Vdconsts::text("ZuliSRetornoSemPlanoSit");
    case TZuliDMRemessa::ChaveEmUso:
      return Vdconsts::text("ZuliSRetornoChaveEmUso");
    default:
      return Vdconsts::text("ZuliSRetornoErroGravacao");
  }
}

// The receivables of the file's numbers, by (the title's account or 0, number).
struct Lidos {
  QHash<QPair<int, qint64>, QList<Receber>> porNumero;
  // The rows as read here, for the receipts not to read them again in this transaction.
  QList<QVariantList> contas;
};

Lidos LerReceber(const QList<TituloRetorno>& titulos, const Configuracao& cfg) {
  TnDMConexao& con = nDMConexao();

  // The title is found by its number's index alone: the office and the cash
  // accounts, which most receivables share, are compared as expressions so
  // that the server does not also walk their indexes for every number. A
  // number mostly finds one receivable; the rare several are named in the
  // key's order below.
  const QString filtroEscrit = Nutilinclusao::FilterInterval(QStringLiteral("(cr.CODIGOESCRIT + 0)"), cfg.codigoEscrit,
                                                             Nutilinclusao::tiNumeric, true);
  // A title partly received (2) waits for its rest alone: what was paid is
  // split against that. Open (1) and settled (3) titles keep their value, so
  // that a file read again finds its receipts as they were posted.
  const QLatin1String colunas(
      "select cr.NOSSONUMERO, cr.CODIGOESCRIT, cr.NUMERODCTOCR, case when cr.STATUSCR = 2 then cr.VALORCR - "
      "coalesce((select sum(b.VALORRCTOCR + coalesce(b.DESCONTORCTOCR, 0)) from CONTARECEBIDA b where "
      "b.CODIGOESCRIT = cr.CODIGOESCRIT and b.NUMERODCTOCR = cr.NUMERODCTOCR), 0) else cr.VALORCR end, "
      "cr.CODIGOCAIXACONTA, cr.CODIGOCLIENTE, cr.DATAEMISSAOCR, cr.DATAVCTOCR, "
      "cast(cr.VALORCR as varchar(40)), cr.STATUSCR, cr.CODIGOCAIXAPLANO, cr.SERIENS, cr.NUMERONS from CONTARECEBER "
      "cr ");
  // The file's numbers are read a few dozen at a time, by one statement of a
  // fixed size (the last part repeats its last number): a file of thousands
  // of titles costs a few hundred reads, not one per title. A layout that
  // names each title's account looks there alone; the others among the
  // file's accounts, or over the office where the file names none.
  constexpr int PorLeitura = 50;
  QString marcas;
  for (int i = 0; i < PorLeitura; ++i) marcas += i ? QStringLiteral(", ?") : QStringLiteral("?");
  QMap<int, QList<qint64>> numerosPorConta;  // 0: the file's accounts
  for (const TituloRetorno& t : titulos) {
    bool numeroValido = false;
    const qint64 nn = t.nossoNumero.toLongLong(&numeroValido);
    if (t.liquidacao && numeroValido && nn > 0) numerosPorConta[std::max(t.caixaConta, 0)] << nn;
  }
  Lidos lidos;
  QSet<int> clientes;
  for (auto it = numerosPorConta.begin(); it != numerosPorConta.end(); ++it) {
    QList<qint64>& numeros = it.value();
    std::sort(numeros.begin(), numeros.end());
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    QString contas;
    QVariantList bindsContas;
    if (it.key() > 0) {
      contas = QStringLiteral(" and cr.CODIGOCAIXACONTA + 0 = ?");
      bindsContas << it.key();
    } else if (!cfg.caixasConta.isEmpty()) {
      for (int c : cfg.caixasConta) {
        contas += bindsContas.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        bindsContas << c;
      }
      contas = QStringLiteral(" and cr.CODIGOCAIXACONTA + 0 in (%1)").arg(contas);
    }
    const QString sql = QStringLiteral("%1where cr.NOSSONUMERO in (%2)%3%4").arg(colunas, marcas, contas, filtroEscrit);
    for (qsizetype inicio = 0; inicio < numeros.size(); inicio += PorLeitura) {
      QVariantList binds;
      for (qsizetype i = inicio; i < inicio + PorLeitura; ++i) binds << numeros.at(std::min(i, numeros.size() - 1));
      binds << bindsContas;
      con.LerSelecao(sql, binds, [&](QSqlQuery& q) {
        while (q.next()) {
          Receber r;
          r.escrit = q.value(1).toInt();
          r.documento = q.value(2).toString();
          r.valor = Decimal::fromVariant(q.value(3));
          r.caixaConta = q.value(4).toInt();
          r.cliente = q.value(5).toInt();
          r.temCliente = !q.value(5).isNull();
          if (r.temCliente) clientes << r.cliente;
          lidos.porNumero[qMakePair(it.key(), q.value(0).toLongLong())] << r;
          lidos.contas << QVariantList{q.value(1), q.value(2), q.value(6),  q.value(7),  q.value(8), q.value(9),
                                       q.value(5), q.value(4), q.value(10), q.value(11), q.value(12)};
        }
      });
    }
  }

  // The clients' names, each client read once rather than joined to each of its titles.
  QHash<int, QString> nomes;
  const QList<int> codigos(clientes.cbegin(), clientes.cend());
  const QString sqlNomes =
      QStringLiteral("select CODIGOCLIENTE, RAZAOSOCIALCLIENTE from CLIENTE where CODIGOCLIENTE in (%1)").arg(marcas);
  for (qsizetype inicio = 0; inicio < codigos.size(); inicio += PorLeitura) {
    QVariantList binds;
    for (qsizetype i = inicio; i < inicio + PorLeitura; ++i) binds << codigos.at(std::min(i, codigos.size() - 1));
    con.LerSelecao(sqlNomes, binds, [&nomes](QSqlQuery& q) {
      while (q.next()) nomes.insert(q.value(0).toInt(), q.value(1).toString());
    });
  }
  for (QList<Receber>& lista : lidos.porNumero)
    for (Receber& r : lista)
      if (r.temCliente) r.cliente_nome = nomes.value(r.cliente);

  return lidos;
}

// Each title's row of the run, with why it is not posted (empty: posted).
struct Anotadas {
  QStringList motivos;
  QList<Partes> partes;
  QList<bool> informativos;  // lines that are no settlement: listed, not counted as failed
};

Anotadas AnotarTitulos(remessa::TnDestinoRem& destino, const QList<TituloRetorno>& titulos, const Configuracao& cfg,
                       const Lidos& leitura) {
  // Reasons of the rows that are not posted, by row, in the order appended.
  Anotadas a;
  for (const TituloRetorno& t : titulos) {
    Receber r;
    int achados = 0;
    QList<QPair<int, QString>> documentos;
    bool numeroValido = false;
    const qint64 nn = t.nossoNumero.toLongLong(&numeroValido);
    if (t.liquidacao && numeroValido && nn > 0) {
      const QList<Receber> lidos = leitura.porNumero.value(qMakePair(std::max(t.caixaConta, 0), nn));
      achados = static_cast<int>(lidos.size());
      for (const Receber& l : lidos) documentos << qMakePair(l.escrit, l.documento);
      if (!lidos.isEmpty()) r = lidos.constLast();
    }
    QString motivo;
    if (!t.liquidacao)
      motivo = t.motivo;
    else if (achados == 0)
      motivo = Vdconsts::text("ZuliSRetornoNaoLocalizado", t.nossoNumero);
    else if (achados > 1) {
      std::sort(documentos.begin(), documentos.end());
      QStringList nomes;
      for (const auto& [escrit, documento] : documentos) nomes << QStringLiteral("%1/%2").arg(escrit).arg(documento);
      motivo = Vdconsts::text("ZuliSRetornoDuplicado", t.nossoNumero, nomes.join(QStringLiteral(", ")));
      destino.SetMensagem(motivo);
    }
    const QDate data = cfg.dataBaixa.isValid() ? cfg.dataBaixa : t.dataPagamento;
    Partes p;
    bool soTarifa = false;
    if (motivo.isEmpty()) {
      p = Repartir(r.valor, t, cfg.importarTarifa);
      if (!data.isValid())
        motivo = Vdconsts::text("ZuliSRetornoSemData", t.nossoNumero);
      else if (p.recebido.isZero() && p.juros.isZero() && p.multa.isZero() && p.tarifa.isZero()) {
        motivo = Vdconsts::text("ZuliSRetornoSemValor", t.nossoNumero);
        // A line that carries only the bank's fee, with fees not imported, has nothing to settle.
        soTarifa = t.valorPago.isZero() && !t.tarifa.isZero() && !cfg.importarTarifa;
      }
    }
    const bool posta = motivo.isEmpty();
    if (!posta) {
      p = Partes{};
      p.recebido = t.valorPago;
    }
    destino.Set(QStringLiteral("CodigoEscrit"), achados == 1 ? QVariant(r.escrit) : QVariant());
    destino.Set(QStringLiteral("NumeroDctoCR"), achados == 1 ? QVariant(r.documento) : QVariant());
    destino.Set(QStringLiteral("NossoNumero"), t.nossoNumero);
    destino.Set(QStringLiteral("SeqRegLote"), t.linha);
    destino.Set(QStringLiteral("ValorCR"), p.recebido.toVariant());
    destino.Set(QStringLiteral("TaxaJuroConta"), p.juros.toVariant());
    destino.Set(QStringLiteral("TaxaMultaConta"), p.multa.toVariant());
    destino.Set(QStringLiteral("DescontoConta"), p.desconto.toVariant());
    destino.Set(QStringLiteral("TarifaBancaria"), p.tarifa.toVariant());
    destino.Set(QStringLiteral("DataEmissaoCR"), data.isValid() ? QVariant(data) : QVariant());
    destino.Set(QStringLiteral("CodigoCaixaConta"), achados == 1 ? QVariant(r.caixaConta) : QVariant());
    destino.Set(QStringLiteral("CodigoCliente"), achados == 1 ? QVariant(r.cliente) : QVariant());
    destino.Set(QStringLiteral("RazaoSocialCliente"), achados == 1 ? r.cliente_nome : t.pagador);
    destino.Set(QStringLiteral("TipoInscr"), posta ? TZuliDMRemessa::Postado : TZuliDMRemessa::SemPlano);
    destino.Adicionar(posta);
    a.motivos << motivo;
    a.partes << p;
    a.informativos << (soTarifa ||
                       (!t.liquidacao && t.motivo == Vdconsts::text("ZuliSRetornoOcorrencia", t.ocorrencia)));
  }

  return a;
}

// The result's line per title: what was posted, or why not.
void PreencherResultado(TZuliDMRemessa& dm, ResultadoRetorno& resultado, const QList<TituloRetorno>& titulos,
                        const Anotadas& a) {
  Dataset& ds = dm.nClientDataSet;
  Dataset& out = resultado.Linhas;
  int i = 0;
  for (ds.first(); !ds.eof(); ds.next(), ++i) {
    if (i >= titulos.size()) break;
    const TituloRetorno& t = titulos.at(i);
    const int status = static_cast<int>(ds[QStringLiteral("TipoInscr")].asInteger());
    out.append();
    out[QStringLiteral("Linha")].setValue(t.linha);
    out[QStringLiteral("NossoNumero")].setValue(t.nossoNumero);
    out[QStringLiteral("Ocorrencia")].setValue(t.ocorrencia);
    out[QStringLiteral("CodigoEscrit")].setValue(ds[QStringLiteral("CodigoEscrit")].value());
    out[QStringLiteral("NumeroDctoCR")].setValue(ds[QStringLiteral("NumeroDctoCR")].value());
    const QString nome = ds[QStringLiteral("RazaoSocialCliente")].asString();
    out[QStringLiteral("Pagador")].setValue(nome.isEmpty() ? t.pagador : nome);
    out[QStringLiteral("ValorPago")].setValue(t.valorPago.toVariant());
    const Partes& p = a.partes.at(i);
    // What was posted, and only that: a row the receipts path refused shows the file's value alone.
    const bool baixado = a.motivos.at(i).isEmpty() && status == TZuliDMRemessa::Postado;
    const bool informativo = !baixado && a.informativos.at(i);
    out[QStringLiteral("Resultado")].setValue(baixado       ? ResultadoRetorno::Baixado
                                              : informativo ? ResultadoRetorno::Informativo
                                                            : ResultadoRetorno::NaoBaixado);
    if (baixado) {
      out[QStringLiteral("Recebido")].setValue(p.recebido.toVariant());
      out[QStringLiteral("Juro")].setValue(p.juros.toVariant());
      out[QStringLiteral("Multa")].setValue(p.multa.toVariant());
      out[QStringLiteral("Desconto")].setValue(p.desconto.toVariant());
      out[QStringLiteral("Tarifa")].setValue(p.tarifa.toVariant());
    }
    out[QStringLiteral("DataRecebimento")].setValue(ds[QStringLiteral("DataEmissaoCR")].value());
    out[QStringLiteral("Status")].setValue(status);
    // A long reason (every document a number belongs to) is said whole in the messages; the row keeps its start.
    Field& situacao = out[QStringLiteral("Situacao")];
    const QString proprio = dm.MotivoDaLinha(i);
    const QString texto = !a.motivos.at(i).isEmpty()       ? a.motivos.at(i)
                          : !proprio.isEmpty() && !baixado ? proprio
                                                           : SituacaoDoStatus(status);
    // The whole reason, for the messages of the run.
    out[QStringLiteral("Motivo")].setValue(baixado ? QString() : texto);
    const int largura = situacao.def().size;
    situacao.setValue(largura > 3 && texto.size() > largura ? texto.left(largura - 3) + QStringLiteral("...") : texto);
    out.post();
  }
}

}  // namespace

void Liquidar(remessa::TnDestinoRem& destino, const QList<TituloRetorno>& titulos, const Configuracao& cfg) {
  TZuliDMRemessa& dm = destino.Dados();
  ResultadoRetorno& resultado = ResultadoRetorno::Garantir(dm);
  Lidos lidos = LerReceber(titulos, cfg);
  const Anotadas a = AnotarTitulos(destino, titulos, cfg, lidos);
  if (!a.motivos.isEmpty() &&
      std::any_of(a.motivos.cbegin(), a.motivos.cend(), [](const QString& m) { return m.isEmpty(); })) {
    dm.ConhecerContas(std::exchange(lidos.contas, {}));
    dm.InserirCtRecebida();
  }
  PreencherResultado(dm, resultado, titulos, a);
}

void TnLeitorRetorno::LerELiquidar(remessa::TnDestinoRem& destino, const QString& codigoEscrit, const QString& caminho,
                                   const QString& tipoCobranca, const QDate& dataBaixa) {
  // Read and checked whole before anything is settled.
  const Leitura l = LerArquivo(caminho, tipoCobranca);
  Liquidar(destino, l.titulos, {codigoEscrit, dataBaixa, ImportarTarifa, l.caixasConta});
}

}  // namespace zuli::retorno
