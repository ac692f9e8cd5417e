// Banco do Brasil's 250-position remittance (layout 24): one header, per title
// up to two payer-detail records (the invoice's services, the boleto message
// and the taxes withheld) before the title record, and a trailer counting them.
// No batches and no segments: its own small family over the record frame and
// the record engine; the return is read by the 240 layout.
#include "ZuliCnab240.h"
#include "ZuliDetalhamentoNota.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

// Writes a flat file of 250-column records: a header, then for each title its optional detail
// records followed by the title record, then a trailer. Cabecalhos resets FContados and Contar
// raises it for each record it renders, so the header must come first and the trailer last. The
// length of the remittance agreement, tested by Sete, selects the title record type and the
// columns of the agreement and title number. Portfolio 17 separately shortens the payer's texts
// and enables the protest days. Reading is refused with an error.
constexpr int Tamanho = 250;
// Four cells of 60 columns, after a 6-column prefix and before 4 blanks, make exactly 250.
constexpr int CelulasPorRegistro = 4;
constexpr int MaximoCelulas = 8;  // two payer-detail records

// The bank reads upper case: only a to z change, as the bank's own files do.
QString Maiusculas(QString t) {
  // Replacing one character by one keeps the record's width, which a full Unicode upper-casing
  // need not do ("ß" becomes "SS"). Accented letters stay as they are.
  for (QChar& c : t)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return t;
}

// Street type, street, number ("SN" when none) and complement, its first 40 characters.
QString Endereco(const Execucao& e, const char* lograd, const char* endereco, const char* numero,
                 const char* complemento) {
  return EnderecoPagador(e.Texto(lograd), e.Texto(endereco), e.Inteiro(numero), e.Texto(complemento)).left(40);
}

class TZuliRemDestBB250 final : public TnDestinoRegistros {
 public:
  void Ler(const QString&, const QString&, const QString&, const QDate&) override {
    throw Error(Vdconsts::text("ZuliSBB250Ler"));
  }

 protected:
  bool PularNossoNumeroZero() const override { return false; }
  bool FimComQuebra() const override { return false; }

  // Checks the same field that Convenio trims and writes, so a blank agreement stops the run
  // before it reaches a record.
  void ValidarConta(const Execucao& e) override {
    if (e.convenioRemessa.isNull() || e.convenioRemessa.toString().trimmed().isEmpty())
      throw Error(Vdconsts::text("ZuliSRemessaConvenioRemessa"));
  }

  QString Convenio(const Execucao& e) const { return e.convenioRemessa.toString().trimmed(); }
  // Exactly seven characters after trimming: "1234567" qualifies, while "123456" and any other
  // length take the six-digit form.
  bool Sete(const Execucao& e) const { return Convenio(e).size() == 7; }
  // Looks at the first two characters only, so "17" and "17019" both match; the rest is the
  // variation.
  static bool Carteira17(const Execucao& e) { return e.v->_ACarteira.trimmed().left(2) == QLatin1String("17"); }

  QStringList Cabecalhos(Execucao& e) override {
    // Restarts the count, so an object used for a second file does not carry over the first one's
    // records.
    FContados = 0;
    const ValoresGravar& v = *e.v;
    // The assignor code and its digit, around the first "-"; without one the whole is the code.
    const QString cedente = e.Texto("CodigoCedente").trimmed();
    // Splits at the first hyphen: "12345-6" gives code "12345" and digit "6", and "12345" gives an
    // empty digit.
    const int traco = cedente.indexOf(u'-');
    const QString codigo = traco < 0 ? cedente : cedente.left(traco);
    const QString digito = traco < 0 ? QString() : cedente.mid(traco + 1);
    const QString carteira = v._ACarteira.trimmed();
    Registro r(QStringLiteral("Header do arquivo"));
    r += {
        {1, 2, A, "01"},
        {3, 4, N, e.Inteiro("NumeroAgencia"), "Agência"},
        {7, 1, A, e.Texto("DigitoAgencia").trimmed()},
        {8, 9, N, codigo, "Código do Cedente"},
        {17, 1, N, digito, "Dígito do Cedente"},
        {18, 3, N, carteira.left(2), "Carteira"},
        {21, 3, N, carteira.mid(2), "Variação da Carteira"},
        {24, 6, N, Sete(e) ? QStringLiteral("000000") : Convenio(e), "Convênio"},
        {30, 45, A, Limpar(e.Texto("NomeEscrit"))},
        {75, 10, A, zuli::remessa::PegarNomeFantasia(static_cast<int>(e.Inteiro("CodigoEscrit")))},
        {85, 2, N, v._APostagemTitulo, "Postagem do Título"},
        {87, 60, A, Limpar(Endereco(e, "LogradEscrit", "EnderecoEscrit", "NumEnderEscrit", "ComplEnderEscrit"))},
        {147, 8, N, Nutil::SoDigitosOuZero(e.Texto("CepEnderEscrit")), "CEP do Escritório"},
        {155, 20, A, Limpar(e.Texto("MunicEscrit").trimmed() + u' ' + e.Texto("SiglaEstadoEscrit").trimmed())},
        {175, 7, N, e.numeroLido, "Número do arquivo"},
        {182, 1, A, "N"},
        {183, 4, A, ""},
        {187, 8, A, Carteira17(e) ? QStringLiteral("CBR641") : QStringLiteral("CBR454")},
    };
    // Both branches fill columns 195 to 250 (46 + 7 + 3 = 56). A seven-digit agreement goes at
    // 241, because its six columns at 24 were filled with zeros above.
    if (Sete(e))
      r += {
          {195, 46, A, ""},
          {241, 7, N, Convenio(e), "Convênio"},
          {248, 3, A, ""},
      };
    else
      r += {
          {195, 56, A, ""},
      };
    return {Contar(r)};
  }

  QStringList DoTitulo(Execucao& e) override {
    // Detail records are rendered before the title record they belong to, and this order is also
    // the order in the file.
    QStringList registros = Detalhamento(e);
    registros << Titulo(e);
    return registros;
  }

  QStringList Trailers(Execucao&) override {
    Registro r(QStringLiteral("Trailer do arquivo"));
    // The count covers header, details and titles but not this record, which bypasses Contar: a
    // header and two titles with one detail record each give 5.
    r += {
        {1, 2, A, "99"},
        {3, 15, N, FContados, "Quantidade de registros"},
        {18, 233, A, ""},
    };
    return {r.Texto(Tamanho)};
  }

 private:
  QString Contar(const Registro& r) {
    // Rendering and counting are one step, so call this once for each record that goes into the
    // file; a second call for the same record would inflate the trailer.
    ++FContados;
    return Maiusculas(r.Texto(Tamanho));
  }

  QString Titulo(Execucao& e) {
    const ValoresGravar& v = *e.v;
    const bool c17 = Carteira17(e);
    const qint64 tipo = e.Inteiro("TipoInscrCli");
    // An inscription type other than 1 or 2 is sent as "3", and the client's stored number is then
    // left out.
    const bool semInscricao = tipo != 1 && tipo != 2;
    const QString nosso = e.Texto("NossoNumero").trimmed();
    Registro r(ContextoTitulo(e));
    // For portfolio 17 only the contents get shorter (37 characters of name and address, 15 of
    // city); the columns keep their widths, so later positions do not move.
    r += {
        {1, 2, X, Sete(e) ? QStringLiteral("11") : QStringLiteral("10")},
        {3, 1, X, semInscricao ? QStringLiteral("3") : QString::number(tipo)},
        {4, 15, N, Nutil::SoDigitosOuZero(semInscricao ? QString() : e.Texto("InscrFederalCli")),
         "Inscrição do Pagador"},
        {19, 60, A, Limpar(Limpar(e.Texto("RazaoSocialCliente")).left(c17 ? 37 : 60))},
        {79, 60, A,
         Limpar(Endereco(e, "LogradCliente", "EnderecoCliente", "NumEnderCliente", "ComplEnderCliente")
                    .left(c17 ? 37 : 40))},
        {139, 8, N, Nutil::SoDigitosOuZero(e.Texto("CEPEnderCliente")), "CEP do Pagador"},
        {147, 18, A, Limpar(e.Texto("NomeMunic").left(c17 ? 15 : 18))},
        {165, 2, A, e.Texto("SiglaEstado")},
        {167, 6, D6, e.DataDe("DataEmissaoCR")},
        {173, 6, D6, e.DataDe("DataVctoCR")},
        {179, 1, A, "N"},
        {180, 2, AI, v._AEspecieTitulo.trimmed(), "Espécie do Título"},
    };
    // Either branch covers columns 182 to 208 (17 + 10, or 11 + 1 + 15), which lets the fields
    // from 209 on be shared.
    if (Sete(e)) {
      r += {
          {182, 17, N, nosso, "Nosso Número"},
          {199, 10, A, e.Texto("NumeroDctoCR")},
      };
    } else {
      // Eleven digits, a separator and the check digit.
      r += {
          {182, 11, N, nosso.left(11), "Nosso Número"},
          {193, 1, N, nosso.mid(12, 1), "Dígito do Nosso Número"},
      };
      r += {
          {194, 15, A, e.Texto("NumeroDctoCR")},
      };
    }
    r += {
        {209, 2, A, "09"},
        {211, 15, N, 0},
        {226, 15, V, e.ValorDe("ValorCR"), "Valor do Título"},
        {241, 2, N, c17 ? v._AProtesto : QStringLiteral("00"), "Protesto"},
        {243, 6, A, ""},
        {249, 2, A, "00"},
    };
    return Contar(r);
  }

  // The cells of the title's payer detail: its services, then the boleto
  // message, then the taxes withheld, as far as two records hold them; what
  // does not fit is said, title by title.
  QStringList Detalhamento(Execucao& e) {
    const QString documento = e.Texto("NumeroDctoCR").trimmed();
    const zuli::remessa::DocumentoNota nota = zuli::remessa::SepararDocumento(documento);
    // A document without a series has no detail at all, so even the boleto message is not sent and
    // the title record goes alone.
    if (nota.serie.isEmpty()) return {};
    const zuli::remessa::DetalhamentoNota d =
        zuli::remessa::CarregarDetalhamento(static_cast<int>(e.Inteiro("CodigoEscrit")), nota);
    QStringList celulas;
    // Services take cells first, so a long list can crowd out the message and the taxes: with
    // seven services and a message, the taxes find no room. The loop goes on past the limit so
    // that each service left out is reported.
    for (const zuli::remessa::ServicoDetalhado& s : d.servicos) {
      const QString celula =
          Limpar(s.descricao) + QStringLiteral(" R$ ") + FormatarDecimal(s.valor, QStringLiteral("##0.00"));
      if (celulas.size() < MaximoCelulas)
        celulas << celula;
      else
        SetMensagem(Vdconsts::text("ZuliSBB250ServicoNaoEnviado", documento, celula));
    }
    // Cut to the 60 columns of one cell; the cut itself is not reported.
    const QString mensagem = e.v->_AMensagem.trimmed().left(60);
    if (!mensagem.isEmpty()) {
      if (celulas.size() < MaximoCelulas)
        celulas << mensagem;
      else
        SetMensagem(Vdconsts::text("ZuliSBB250SemEspacoMensagem", documento));
    }
    // A zero or negative total takes no cell and raises no notice.
    if (d.retido.sign() > 0) {
      const QString celula =
          QStringLiteral("Impostos Retidos(-) R$ ") + FormatarDecimal(d.retido, QStringLiteral("##0.00"));
      if (celulas.size() < MaximoCelulas)
        celulas << celula;
      else
        SetMensagem(Vdconsts::text("ZuliSBB250ImpostosNaoEnviados", documento, celula));
    }
    QStringList registros;
    // Five cells make two records, the second with one cell used; no cells make none.
    for (int i = 0; i < celulas.size(); i += CelulasPorRegistro) {
      Registro r(ContextoTitulo(e), {{1, 6, A, "051111"}});
      // Cells start at 7, 67, 127 and 187. QStringList::value returns an empty string past the
      // end, so a partly filled record gets blanks without a bounds check.
      for (int j = 0; j < CelulasPorRegistro; ++j) r += Campos{{7 + 60 * j, 60, A, celulas.value(i + j)}};
      r += Campos{{7 + 60 * CelulasPorRegistro, 4, A, ""}};
      registros << Contar(r);
    }
    return registros;
  }

  int FContados = 0;
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarBB250() {
  return std::make_unique<TZuliRemDestBB250>();
}

// Only a remittance is registered, with no return entry, in line with Ler throwing.
static const zuli::remessa::RegistroDestino registro{{
    .classe = "TZuliRemDestBB250",
    .fabrica = zuli::cnab240::CriarBB250,
    .remessas =
        {{24,
          "BB - Padrão 250",
          {1},
          {.toma = {"pCarteira", "pPostagemTitulo"},
           .listas = {{"pPostagemTitulo",
                       {"Bloqueto Envelopado e Expedido pelo BB=01\r\nBloqueto Aberto e Devolvido ao "
                        "Cliente=02\r\nBloqueto Envelopado e Devolvido ao Cliente=03",
                        "01"}}},
           .especies = {"Apólice de Seguro=AP\nDívida Ativa da União=DU\nDívida Ativa do Estado=DE\nDívida "
                        "Ativa do Município=DP\nDuplicata Mercantil=DM\nDuplicata de Prest. Serviço=DS\nLetra de "
                        "Cambio=LC\nNota de Débito=ND\nRecibo=RC\nNota de Seguro=SG\nNota Promissoria=NP",
                        "DM"}}}},
}};
