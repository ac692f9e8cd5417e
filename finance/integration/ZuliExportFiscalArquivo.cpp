// The file mode of the finance-to-fiscal export: "Nota.txt", "Cliente.txt",
// "Servico.txt" (fixed width) and "NotaItem.txt" (comma-separated), in
// Windows-1252 with CR LF. Every record is checked field by field before
// anything is written; the files appear under their names only once all four
// are whole.
#include <platform/arquivo_seguro.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliDPExportFinFiscal.h"
#include "ZuliRegistroFiscal.h"
#include <QDir>
#include <QFile>
#include <QSqlQuery>

using namespace platform;
using zuli::fiscal::Campo;
using zuli::fiscal::ECampoFiscal;
using zuli::fiscal::Tipo;

namespace zuli::fiscal {

// The integer of an NFS-e number: its digits, without the year in front of a
// fifteen-digit number (year and eleven digits).
qint64 FormatarNumeroNFSE(const QString& numero) {
  QString digitos = Nutil::SoDigitos(numero);
  // The length is tested after the other characters are gone, so punctuation does not affect it.
  // 202300000000123 has fifteen digits: mid(4) leaves 00000000123 and the result is 123. Any other
  // length is converted whole, so 2023-45 gives 202345.
  if (digitos.size() == 15) digitos = digitos.mid(4);
  return Nutil::LimparStrToInteger(digitos, 0);
}

}  // namespace zuli::fiscal

namespace {

// Fields appended one after another: positions follow from the widths.
class Registro {
 public:
  // The field starts at FProxima, which then moves on by the width: widths 18 and 2 start at 1 and
  // 19, and the next field at 21. The order of the calls is therefore the record layout, and a
  // field inserted in the middle shifts those after it without any position to edit.
  Registro& add(int largura, Tipo tipo, const QString& nome, const QString& valor, int decimais = 2) {
    FCampos.push_back({FProxima, largura, tipo, nome, valor, decimais});
    FProxima += largura;
    return *this;
  }
  // The width is the length of the text itself, so a constant has to be written out in full,
  // padding included: "NF  " takes four columns.
  Registro& fixo(const QString& valor, const QString& nome = QStringLiteral("fixo")) {
    return add(static_cast<int>(valor.size()), Tipo::Fixo, nome, valor);
  }
  Registro& branco(int n) { return fixo(QString(n, u' '), QStringLiteral("brancos")); }
  QString linha() const { return zuli::fiscal::MontarRegistro(FCampos); }
  // Works from the same field list as linha, so a record is described once whichever layout it
  // goes out in.
  QString csv(int aspas) const { return zuli::fiscal::MontarRegistroCsv(FCampos, aspas); }

 private:
  std::vector<Campo> FCampos;
  int FProxima = 1;
};

// A flag column, CHAR or number alike.
bool Um(const QVariant& v) { return v.toString().trimmed() == QLatin1String("1"); }
QString Sem(const QString& t) { return Nutil::LimparAcentuacao(t); }
// One line of text: a line break inside would split the record.
QString UmaLinha(QString t) {
  // CR LF goes first so that a Windows line break becomes one space; replacing the single
  // characters first would leave two.
  t.replace(QLatin1String("\r\n"), QLatin1String(" "));
  t.replace(u'\r', u' ');
  t.replace(u'\n', u' ');
  return t;
}
// A null column becomes the text 0, so a numeric field gets a number to format.
QString Dec(const QVariant& v) { return v.isNull() ? QStringLiteral("0") : Decimal::fromVariant(v).toString(); }
// A null or invalid date gives an empty text, not ten characters.
QString Data(const QVariant& v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

struct Arquivo {
  QString nome;
  QByteArray conteudo;
  // When false, Gravar writes nothing for this file and removes one already present under its
  // name.
  bool criar = true;
};

// Field widths are given in characters, and Windows-1252 stores one byte per character, so columns
// and bytes agree in the file.
void Acrescentar(QByteArray& destino, const QString& linha) {
  destino += toCp1252(linha);
  destino += "\r\n";
}

// The four files of one run, built invoice by invoice in memory and written
// whole at the end.
class ExportacaoArquivo {
 public:
  // Exportar drives one run: Pasta settles the folder, Montar turns the rows of P into the
  // contents of the four Arquivo members, and Gravar puts them on disk. The parameters object is
  // kept by reference and read throughout, so it has to outlive this one.
  explicit ExportacaoArquivo(TZuliDPExportFinFiscal& p)
      : P(p),
        FNatVista(p.Texto("pNaturezaAVista")),
        FNatPrazo(p.Texto("pNaturezaAPrazo")),
        FItem{QStringLiteral("NotaItem.txt"), {}, p.GerarItensNota()} {
    // The office's establishment may be absent; the flag then stays false and LinhaNota writes the
    // plain observation field.
    const auto& es = p.EstabEscrit();
    FSc137 = es && es->value(QStringLiteral("CODIGOMUNIC")).toInt() == 137 &&
             es->value(QStringLiteral("SIGLAESTADO")).toString().trimmed() == QLatin1String("SC");
  }

  // `gravados` receives the paths that took their names, in that order.
  void Exportar(QStringList& gravados) {
    // The order matters: without a folder no invoice is read, and when Montar fails Gravar is not
    // reached, so the files of an earlier export stay as they were. Both report their own reason
    // before returning nothing or false.
    const std::optional<QString> pasta = Pasta();
    if (pasta && Montar()) Gravar(*pasta, gravados);
  }

 private:
  // What the records of one invoice share: its head row and rows [inicio, fim).
  struct Nota {
    // Points into the vector returned by P.Notas(), and inicio and fim are indexes into the same
    // vector, so the rows must not change while a Nota is in use.
    const QSqlRecord* r = nullptr;
    std::size_t inicio = 0, fim = 0;
    QString serieOrig, rotulo, numero, serie, natureza, inscr, descrPadrao, ufCli;
    int numeroNS = 0, munCli = 0;
    Decimal liquido;
    QVariant vencimento;
    bool cancelada = false, padrao = false;
  };

  // The destination folder, made when the user agrees.
  std::optional<QString> Pasta() {
    QString pasta = P.Texto("pArqDestinoNota");
    if (!QDir(pasta).exists()) {
      // Answer 0 is the first button, Sim. Any other answer counts as a refusal, which is reported
      // and ends the run without an exception.
      if (Ndialogs::nMessageDlg(Vdconsts::text("ZuliSFiscalCriarPasta"), DlgKind::Warning,
                                {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0) {
        P.Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalPastaNaoCriada", pasta));
        return std::nullopt;
      }
      // Unlike a refusal, a folder that cannot be made throws. Montar's catch does not cover this
      // call, so the error leaves Exportar and reaches its caller.
      if (!QDir().mkpath(pasta)) throw Error(Vdconsts::text("ZuliSFiscalPastaFalhou", pasta));
    }
    // The absolute form keeps the paths reported at the end independent of the working directory.
    return QDir(pasta).absolutePath();
  }

  // Every invoice's records into the files' contents.
  bool Montar() {
    const auto& notas = P.Notas();
    TnFraProgresso& prog = P.GetProgresso();
    prog.ConfigurarProgressoTotal(static_cast<int>(notas.size()));
    prog.SetTextoTotal(QStringLiteral("Processando Arquivos..."));
    try {
      std::size_t i = 0;
      // Grouping compares neighbours only, so the rows of an invoice must come next to each other;
      // apart, they would be taken for two invoices. With rows A/1, A/1, A/2 the first pass covers
      // [0, 2) and the second [2, 3).
      while (i < notas.size()) {
        // One invoice: its consecutive rows.
        std::size_t fim = i + 1;
        const QString serie = notas[i].value(QStringLiteral("SERIENS")).toString();
        const int numero = notas[i].value(QStringLiteral("NUMERONS")).toInt();
        while (fim < notas.size() && notas[fim].value(QStringLiteral("SERIENS")).toString() == serie &&
               notas[fim].value(QStringLiteral("NUMERONS")).toInt() == numero)
          ++fim;
        // Runs at the end of every pass, also when Ler leaves the invoice out. It is the one place
        // where i advances, so without it the loop would stay on the same invoice. Progress moves
        // one step per row because the total was set to the number of rows.
        const auto proxima = qScopeGuard([&] {
          for (std::size_t k = i; k < fim; ++k) prog.IncProgressoTotal();
          i = fim;
        });
        Nota n;
        if (Ler(i, fim, n)) Acrescentar(n);
      }
    } catch (const std::exception& e) {
      // A field that does not fit is handled per invoice in Acrescentar; other errors arrive here
      // and end the whole run. Returning false keeps Gravar from writing the partly filled
      // contents.
      P.Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalArquivosNaoGerados"));
      P.Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalMensagemOriginal") + QString::fromUtf8(e.what()));
      return false;
    }
    return true;
  }

  // The invoice's shared values; false when its net value is negative (named, left out).
  bool Ler(std::size_t inicio, std::size_t fim, Nota& n) {
    // Values common to the invoice are read from its first row; the later rows matter only to
    // LinhasItens.
    const QSqlRecord& r = P.Notas()[inicio];
    n.r = &r;
    n.inicio = inicio;
    n.fim = fim;
    n.serieOrig = r.value(QStringLiteral("SERIENS")).toString();
    n.numeroNS = r.value(QStringLiteral("NUMERONS")).toInt();
    n.rotulo = QStringLiteral("%1/%2").arg(n.serieOrig.trimmed()).arg(n.numeroNS);

    // Starts from the gross value; each flag allows one adjustment, and a missing total leaves the
    // value alone. With both flags on, gross 1000.00, a first total of 150.00 and a second of
    // 20.00 give 870.00.
    n.liquido = Decimal::fromVariant(r.value(QStringLiteral("VALORBRUTO")));
    if (Um(r.value(QStringLiteral("DEDUZIRRESSARCIMENTOS"))))
      if (auto t = P.Total(n.serieOrig, n.numeroNS, 2)) n.liquido -= *t;
    if (Um(r.value(QStringLiteral("SOMARDESCONTOS"))))
      if (auto t = P.Total(n.serieOrig, n.numeroNS, -2)) n.liquido += *t;
    // Zero passes; only a value below zero leaves the invoice out, and the remaining invoices go
    // on.
    if (n.liquido.sign() < 0) {
      P.Msg(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSFiscalLiquidoNegativo", n.rotulo, n.liquido.toString()));
      return false;
    }

    // The issue date stands unless the query below finds a receivable with a due date.
    n.vencimento = r.value(QStringLiteral("DATAEMISSAONS"));
    {
      QSqlQuery q = nDMConexao().ExecuteQuery(
          QStringLiteral("select DataVctoCR from ContaReceber where CodigoEscrit = ? and SerieNS = ? and NumeroNS = ?"
                         " order by 1"),
          {P.CodigoEscrit(), n.serieOrig, n.numeroNS});
      // The rows are ordered by date, so the first is taken: instalments due on 10/03 and 10/04
      // give 10/03. No row, or a null in the first one, keeps the issue date.
      if (q.next() && !q.value(0).isNull()) n.vencimento = q.value(0);
    }

    const QVariant nfse = r.value(QStringLiteral("NFSENUMERO"));
    // A null or blank NFS-e number falls back to the invoice's own number. The text chosen here
    // goes into both Nota.txt and NotaItem.txt, which keeps their records matched.
    n.numero = !nfse.isNull() && !nfse.toString().trimmed().isEmpty()
                   ? QString::number(zuli::fiscal::FormatarNumeroNFSE(nfse.toString()))
                   : QString::number(n.numeroNS);
    n.serie = P.PegarSerieNota(r);
    n.cancelada = !P.NotaNaoCancelada(r);
    // Any value other than 1, null included, takes the term nature.
    n.natureza = r.value(QStringLiteral("VISTAPRAZO")).toInt() == 1 ? FNatVista : FNatPrazo;
    n.inscr = r.value(QStringLiteral("INSCRFEDERAL")).toString();
    n.descrPadrao = r.value(QStringLiteral("DESCRPADRAOSERVICOS")).toString();
    // A description made of spaces does not count. When set, this flag replaces the service data
    // in LinhaServico and reduces LinhasItens to one line.
    n.padrao = !n.descrPadrao.trimmed().isEmpty();
    n.ufCli = r.value(QStringLiteral("SIGLAESTADOCLIENTE")).toString().trimmed();
    n.munCli = r.value(QStringLiteral("CODIGOMUNICCLIENTE")).toInt();
    return true;
  }

  // The invoice's records, all or none: an invoice whose value does not fit
  // its field is named and left out whole, since a record of it would shift
  // its fields.
  void Acrescentar(const Nota& n) {
    // The lines are built in locals and reach the file contents only after the last one has
    // succeeded. Appending them one by one would leave a Nota record without its Cliente record
    // when a later field is refused.
    QStringList linhasServico, linhasItem;
    QString linhaNota, linhaCliente;
    try {
      linhaNota = LinhaNota(n);
      linhaCliente = LinhaCliente(n);
      // A cancelled invoice gets no service record, yet keeps its Nota, Cliente and item records.
      if (P.GerarItensNota() && !n.cancelada) linhasServico << LinhaServico(n);
      if (P.GerarItensNota()) linhasItem = LinhasItens(n);
    } catch (const ECampoFiscal& e) {
      P.Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalNotaRecusada", n.rotulo, e.mensagem()));
      return;
    }
    ::Acrescentar(FNota.conteudo, linhaNota);
    ::Acrescentar(FCliente.conteudo, linhaCliente);
    // The leading :: selects the function outside the class; the member of the same name would
    // hide it.
    for (const QString& l : linhasServico) ::Acrescentar(FServico.conteudo, l);
    for (const QString& l : linhasItem) ::Acrescentar(FItem.conteudo, l);
  }

  QString LinhaNota(const Nota& x) const {
    const QSqlRecord& r = *x.r;
    Registro n;
    // The nature is as wide as its parameter text, so the columns after it move with the length of
    // that text. The number is written twice, in two fields of six.
    n.add(18, Tipo::Texto, QStringLiteral("Inscrição Federal"), x.inscr)
        .add(2, Tipo::Texto, QStringLiteral("UF do Cliente"), x.ufCli)
        .add(static_cast<int>(x.natureza.size()), Tipo::Texto, QStringLiteral("Natureza"), x.natureza)
        .add(6, Tipo::Zeros, QStringLiteral("Município do Cliente"), QString::number(x.munCli))
        .add(6, Tipo::Zeros, QStringLiteral("Número da Nota"), x.numero)
        .add(6, Tipo::Zeros, QStringLiteral("Número da Nota"), x.numero)
        .fixo(QStringLiteral("NF  "))
        .add(3, Tipo::Texto, QStringLiteral("Série"), x.serie)
        .add(10, Tipo::Fixo, QStringLiteral("Data de Emissão"), Data(r.value(QStringLiteral("DATAEMISSAONS"))))
        .fixo(QStringLiteral("N"))
        .add(14, Tipo::Valor, QStringLiteral("Valor Líquido"), x.liquido.toString())
        .fixo(QStringLiteral("000.00"));
    for (int k = 0; k < 4; ++k) n.fixo(QStringLiteral("00000000000.00"));
    // With no ISS value, rate and base go out as 0 even if the row holds them: base 500.00 and
    // rate 2 with value 0 become zeros.
    const bool temIss = !Decimal::fromVariant(r.value(QStringLiteral("VALORISS"))).isZero();
    n.add(5, Tipo::Valor, QStringLiteral("Alíquota ISS"), temIss ? Dec(r.value(QStringLiteral("ALIQISS"))) : "0")
        .add(14, Tipo::Valor, QStringLiteral("Base ISS"), temIss ? Dec(r.value(QStringLiteral("BASEISS"))) : "0")
        .add(14, Tipo::Valor, QStringLiteral("Valor ISS"), Dec(r.value(QStringLiteral("VALORISS"))))
        .branco(8)
        .fixo(QStringLiteral("00000000000.00"))
        .fixo(QStringLiteral("00000000000.00"));
    // Base, rate and value of each tax; base and rate are 0 where the value is.
    const auto imposto = [&](const QString& nome, const QVariant& base, const QVariant& aliq, const QVariant& valor) {
      const bool tem = !Decimal::fromVariant(valor).isZero();
      // One tax fills 33 columns: 13 for the base, 7 for the rate with four decimals, 13 for the
      // value.
      n.add(13, Tipo::Valor, QStringLiteral("Base ") + nome, tem ? Dec(base) : "0")
          .add(7, Tipo::Valor, QStringLiteral("Alíquota ") + nome, tem ? Dec(aliq) : "0", 4)
          .add(13, Tipo::Valor, QStringLiteral("Valor ") + nome, Dec(valor));
    };
    // The tax name completes the column names, as in BASEPIS, ALIQPIS and VALORPIS, so a tax added
    // here needs those three columns in the rows. The order of the list is the order in the
    // record.
    for (const char* t : {"INSS", "IRRF", "PIS", "COFINS", "CSLL"}) {
      const QString s = QLatin1String(t);
      imposto(s, r.value("BASE" + s), r.value("ALIQ" + s), r.value("VALOR" + s));
    }
    // A constant group with the same widths as a tax, 13, 7 and 13, holding its place before the
    // retained ISS.
    n.fixo(QStringLiteral("0000000000.00")).fixo(QStringLiteral("00.0000")).fixo(QStringLiteral("0000000000.00"));
    imposto(QStringLiteral("ISS Retido"), r.value(QStringLiteral("BASEISSRETIDO")),
            r.value(QStringLiteral("ALIQISSRETIDO")), r.value(QStringLiteral("VALORISSRETIDO")));
    n.add(10, Tipo::Fixo, QStringLiteral("Vencimento"), Data(x.vencimento))
        .fixo(x.cancelada ? QStringLiteral("S") : QStringLiteral("N"));
    const QString obs = UmaLinha(r.value(QStringLiteral("OBSERVNOTA")).toString());
    // Both branches fill 50 columns, a two-character mark plus 48 or the observation alone, so the
    // record length does not depend on the flag.
    if (FSc137) {
      // Cancellation is tested first and wins over the client's place. A client of the same
      // municipality gets @S when the retained ISS base is above zero, say 100.00, and @P when it
      // is 0; clients from elsewhere get @F.
      QString marca;
      if (x.cancelada)
        marca = QStringLiteral("@C");
      else if (x.munCli == 137 && x.ufCli == QLatin1String("SC"))
        marca = Decimal::fromVariant(r.value(QStringLiteral("BASEISSRETIDO"))).sign() > 0 ? QStringLiteral("@S")
                                                                                          : QStringLiteral("@P");
      else
        marca = QStringLiteral("@F");
      n.fixo(marca).add(48, Tipo::Texto, QStringLiteral("Observação"), obs.left(48));
    } else {
      n.add(50, Tipo::Texto, QStringLiteral("Observação"), obs);
    }
    return n.linha();
  }

  // Called once per invoice, so a client with three exported invoices appears three times in
  // Cliente.txt.
  static QString LinhaCliente(const Nota& x) {
    const QSqlRecord& r = *x.r;
    // Decides two fields that must agree: the S or N flag and which registration, INSCRPROD or
    // INSCRESTAD, fills the 25 columns after it.
    const bool rural = Um(r.value(QStringLiteral("PRODUTRURAL")));
    Registro c;
    c.add(6, Tipo::Zeros, QStringLiteral("Código do Cliente"), r.value(QStringLiteral("CODIGOCLIENTE")).toString())
        .add(20, Tipo::Texto, QStringLiteral("Nome Fantasia"),
             Sem(r.value(QStringLiteral("NOMEFANTASIACLIENTE")).toString()))
        .fixo(r.value(QStringLiteral("TIPOINSCR")).toInt() == 1 ? QStringLiteral("F") : QStringLiteral("J"))
        .add(18, Tipo::Texto, QStringLiteral("Inscrição Federal"), x.inscr)
        .add(50, Tipo::Texto, QStringLiteral("Razão Social"),
             Sem(r.value(QStringLiteral("RAZAOSOCIALCLIENTE")).toString()))
        .add(50, Tipo::Texto, QStringLiteral("Endereço"), Sem(r.value(QStringLiteral("ENDERECOCLIENTE")).toString()))
        .add(30, Tipo::Texto, QStringLiteral("Bairro"), Sem(r.value(QStringLiteral("BAIRROENDERCLIENTE")).toString()))
        .add(2, Tipo::Texto, QStringLiteral("UF do Cliente"), x.ufCli)
        .add(6, Tipo::Zeros, QStringLiteral("Código Estadual do Município"),
             QString::number(r.value(QStringLiteral("CODIGOESTAD")).toLongLong()))
        .add(30, Tipo::Texto, QStringLiteral("Município"), Sem(r.value(QStringLiteral("NOMEMUNIC")).toString()))
        .add(8, Tipo::Texto, QStringLiteral("CEP"),
             Vdsfuncoes_u::TirarMascaraCEP(r.value(QStringLiteral("CEPENDERCLIENTE")).toString()))
        .add(15, Tipo::Texto, QStringLiteral("Telefone"),
             r.value(QStringLiteral("DDDFONECLIENTE")).toString() +
                 r.value(QStringLiteral("NUMEROFONECLIENTE")).toString())
        .fixo(rural ? QStringLiteral("S") : QStringLiteral("N"))
        .add(25, Tipo::Texto, QStringLiteral("Inscrição Estadual"),
             r.value(rural ? QStringLiteral("INSCRPROD") : QStringLiteral("INSCRESTAD")).toString())
        .branco(20);
    return c.linha();
  }

  // Reads the invoice's first row. With a standard description the code becomes 0, the same code
  // LinhasItens writes, so the item still finds its service.
  static QString LinhaServico(const Nota& x) {
    const QSqlRecord& r = *x.r;
    Registro s;
    s.add(10, Tipo::TextoEsq, QStringLiteral("Código do Serviço"),
          x.padrao ? QStringLiteral("0") : r.value(QStringLiteral("CODIGOSERVICOESCRIT")).toString())
        .add(40, Tipo::Texto, QStringLiteral("Descrição do Serviço"),
             Sem(UmaLinha(x.padrao ? x.descrPadrao : r.value(QStringLiteral("DESCRSERVICOESCRIT")).toString())))
        .branco(18)
        .add(5, Tipo::Texto, QStringLiteral("Unidade"),
             x.padrao ? QStringLiteral("UN8") : r.value(QStringLiteral("UNIDSERVICOESCRIT")).toString())
        .fixo(QStringLiteral("000.00"))
        .fixo(QStringLiteral("000.00"))
        .fixo(QStringLiteral("000000000.00"))
        .fixo(QStringLiteral("000000000.00"))
        .fixo(QStringLiteral("01"))
        .fixo(QStringLiteral("00000"))
        .fixo(QStringLiteral("00000"))
        .fixo(QStringLiteral("000"))
        .fixo(QStringLiteral("000000000.00"));
    return s.linha();
  }

  // One line per item; the standard description makes the invoice one item.
  QStringList LinhasItens(const Nota& x) const {
    QStringList linhas;
    // With a standard description, rows [4, 7) give one line, for row 4, instead of three.
    const std::size_t ultimo = x.padrao ? x.inicio + 1 : x.fim;
    int seq = 0;
    for (std::size_t k = x.inicio; k < ultimo; ++k) {
      const QSqlRecord& it = P.Notas()[k];
      // The single standard line carries the invoice's net value, since it stands for all the
      // items; otherwise each line has its own row's total.
      const QString valor = x.padrao ? x.liquido.toString() : Dec(it.value(QStringLiteral("VALORTOTALSERVNOTAITEM")));
      Registro ni;
      ni.add(18, Tipo::Texto, QStringLiteral("Inscrição Federal"), x.inscr)
          .add(6, Tipo::Zeros, QStringLiteral("Número da Nota"), x.numero)
          .fixo(QStringLiteral("NF  "))
          .add(3, Tipo::Texto, QStringLiteral("Série"), x.serie)
          .add(10, Tipo::TextoEsq, QStringLiteral("Código do Serviço"),
               x.padrao ? QStringLiteral("0") : it.value(QStringLiteral("CODIGOSERVICOESCRIT")).toString())
          .fixo(QStringLiteral("0000.00"))
          .fixo(QStringLiteral("0000.00"));
      for (int z = 0; z < 4; ++z) ni.fixo(QStringLiteral("00000000000.00"));
      // The quantity has five decimals. The sequence is raised before use and starts again with
      // each invoice: 1, 2, 3.
      ni.add(12, Tipo::Valor, QStringLiteral("Quantidade"),
             x.padrao ? QStringLiteral("1") : Dec(it.value(QStringLiteral("QTDADESERVNOTAITEM"))), 5)
          .add(3, Tipo::Zeros, QStringLiteral("Sequência"), QString::number(++seq))
          .add(14, Tipo::Valor, QStringLiteral("Valor do Item"), valor)
          .fixo(QStringLiteral("00000000000.00"))
          .fixo(QStringLiteral("000000000.00"))
          .add(5, Tipo::Valor, QStringLiteral("Alíquota ISS"),
               Um(it.value(QStringLiteral("ISS"))) ? Dec(it.value(QStringLiteral("ALIQISS"))) : QStringLiteral("0"))
          .add(14, Tipo::Valor, QStringLiteral("Valor do Item"), valor)
          .fixo(QStringLiteral("000"));
      linhas << ni.csv(5);
    }
    return linhas;
  }

  // Every file written whole aside first; only then do they take their names.
  void Gravar(const QString& pasta, QStringList& feitos) {
    const QDir dir(pasta);
    const std::vector<Arquivo*> arquivos{&FNota, &FCliente, &FItem, &FServico};
    // Returns nothing, so "return falhar(...)" reports the error and leaves Gravar in one
    // statement.
    const auto falhar = [&](const QString& original) {
      P.Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalArquivosNaoGerados"));
      P.Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalMensagemOriginal") + original);
    };
    std::vector<std::unique_ptr<ArquivoSeguro>> gravados;
    try {
      for (Arquivo* a : arquivos) {
        if (!a->criar) continue;
        gravados.push_back(std::make_unique<ArquivoSeguro>(dir.filePath(a->nome)));
        gravados.back()->Escrever(a->conteudo);
      }
      // All files are flushed before the first one takes its name, so a write error seen here
      // still finds the earlier export's files in place.
      for (const auto& g : gravados) g->Descarregar();
    } catch (const Error& e) {
      return falhar(e.mensagem());
    }
    // Counts within gravados, which has no entry for a file that is not created. Without
    // NotaItem.txt, Servico.txt is fourth in arquivos but at index 2 here, so a skipped file must
    // not advance t.
    size_t t = 0;
    for (Arquivo* a : arquivos) {
      const QString destino = dir.filePath(a->nome);
      if (!a->criar) {
        // An earlier export's file of a kind not made now would be read with the new ones.
        if (QFile::exists(destino) && !QFile::remove(destino))
          return falhar(Vdconsts::text("ZuliSFiscalArquivoEmUso", destino));
        continue;
      }
      try {
        gravados.at(t++)->Concluir();
      } catch (const Error& e) {
        return falhar(e.mensagem());
      }
      // Added only after the file has its name: if a later file fails, the caller's list still
      // tells which ones were already replaced.
      feitos << destino;
    }
    P.Msg(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSFiscalArquivosGerados"));
    for (const QString& a : feitos) P.Msg(TnTipoMensagem::ntMsgInformacao, a);
  }

  TZuliDPExportFinFiscal& P;
  bool FSc137 = false;
  QString FNatVista, FNatPrazo;
  Arquivo FNota{QStringLiteral("Nota.txt"), {}}, FCliente{QStringLiteral("Cliente.txt"), {}},
      FServico{QStringLiteral("Servico.txt"), {}};
  // The constructor sets its criar from GerarItensNota; the other three keep the default, true.
  Arquivo FItem;
};

}  // namespace

// The temporary lives until the end of this statement, so the contents in memory are released on
// return while the paths remain in FArquivos.
void TZuliDPExportFinFiscal::ExportarArquivo() { ExportacaoArquivo(*this).Exportar(FArquivos); }
